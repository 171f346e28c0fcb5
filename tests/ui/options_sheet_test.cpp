/*
 * Checks the options sheet from stored settings to widgets and back again. A typical test fills
 * the fixture's settings, opens the sheet, works the page controls as a user would, and calls Ok()
 * to read what was stored. The settings have to be in place before Open(), because the first
 * checks look at what the page made of them. LastOptionsPage picks the tab that opens, which
 * matters because a page that was shown stores its list items while an unshown one hands back what
 * it was given. Tables of cases build a new fixture per row, so no row sees the settings of
 * another.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSettings>

#include "options_test_support.h"
#include "ui/options/level_spin_box.h"
#include "ui/options/opt_flac_page.h"
#include "ui/options/opt_mp3_page.h"
#include "ui/options/opt_ogg_page.h"
#include "ui/options/opt_opus_page.h"
#include "ui/options/opt_output_page.h"
#include "ui/options/opt_wav_page.h"
#include "ui/options/step_spin_ctrl.h"

namespace sonalto::ui {
namespace {

using test::Choose;
using test::ChooseIndex;
using test::ChooseText;
using test::RunCommand;
using test::SheetFixture;
using test::TakeWarning;

// These texts have to equal the list items character for character, since they are compared with
// currentText() and used to pick items. The spellings really differ: "44100Hz" has no space while
// "11025 Hz" has one, and the low OGG preset says "smaller size" where the WAV one says "smaller
// file size".
const QString kMp3CdPreset = "44100Hz, 128 kbps, Joint Stereo (close to CD-quality, large size)";
const QString kOggCdPreset = "44100Hz, 128 kbps, Stereo (close to CD-quality, large size)";
const QString kOggLowPreset = "11025 Hz, 16 kbps, Mono (low quality, smaller size)";
const QString kWavLowPreset = "11025 Hz, 8 bits, Mono (low quality, smaller file size)";

// QButtonGroup::checkedButton() is null when no button is checked; the empty string returned then
// makes a comparison fail instead of crashing the test. The text keeps its "&" shortcut mark, so
// callers compare with "&Mono" and not "Mono".
QString CheckedText(QButtonGroup& group) {
    return group.checkedButton() ? group.checkedButton()->text() : QString();
}

// ---- The preset selected on open ----

TEST(OptionsSheet, Mp3PageOpensOnThePresetOfTheStoredValues) {
    // The first four fields are the stored values, and `preset` and `channel` are what the page
    // must show for them. The page has to find the preset by comparing the values with its list.
    struct Case {
        int autoParams, bitRate, sampleRate, mode;
        QString preset, channel;
    };
    // The first two rows differ in the channel mode alone: 128 kbit/s at 44100 Hz is the CD preset
    // in joint stereo but "Custom" in plain stereo, so the mode is part of the match. The last row
    // repeats the values of the first with the automatic flag set, and the flag wins over the
    // match.
    const Case cases[] = {
        {0, 128, 44100, MP3_JOINT_STEREO, kMp3CdPreset, "&Joint Stereo"},
        {0, 128, 44100, MP3_STEREO, "Custom", "&Stereo"},
        {0, 16, 11025, MP3_MONO, "11025 Hz, 16 kbps, Mono (low quality, smaller file size)",
         "&Mono"},
        {0, 32, 22050, MP3_JOINT_STEREO, "22050 Hz, 32 kbps, Joint Stereo (OK quality, small size)",
         "&Joint Stereo"},
        {0, 96, 32000, MP3_JOINT_STEREO,
         "32000 Hz, 96 kbps, Joint Stereo (medium quality, normal size)", "&Joint Stereo"},
        {1, 128, 44100, MP3_JOINT_STEREO, "Auto", "&Joint Stereo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset.toStdString() + " mode " + std::to_string(c.mode));
        SheetFixture f;
        f.settings.AutoDestMP3EncodingParam = c.autoParams;
        f.settings.MP3BitRate = c.bitRate;
        f.settings.MP3SampleRate = c.sampleRate;
        f.settings.MP3ChannelMode = c.mode;
        COptMp3Page& page = f.Open().mp3Page();
        EXPECT_EQ(page.presetList().currentText(), c.preset);
        EXPECT_EQ(CheckedText(page.channelButtons()), c.channel);
        // The list items carry their number as item data, so the check does not depend on the
        // wording of the item. The Auto row is held to this as well: its lists are off but still
        // show the stored 128 and 44100.
        EXPECT_EQ(page.parameterList().currentData().toInt(), c.bitRate);
        EXPECT_EQ(page.sampleRateList().currentData().toInt(), c.sampleRate);
        // Auto lets the source decide: the lists and channel buttons are off.
        EXPECT_EQ(page.parameterList().isEnabled(), c.autoParams == 0);
        EXPECT_EQ(page.sampleRateList().isEnabled(), c.autoParams == 0);
        // A QButtonGroup is no widget and has no enabled state of its own, so the buttons are
        // asked one by one.
        for (QAbstractButton* button : page.channelButtons().buttons()) {
            EXPECT_EQ(button->isEnabled(), c.autoParams == 0);
        }
    }
}

TEST(OptionsSheet, OggAndWavPagesOpenOnThePresetOfTheStoredValues) {
    // OGGBitRate is stored in bit/s, whereas MP3BitRate is in kbit/s. The row with 128999 is
    // divided down to 128 and so still matches the 128 kbps preset. The last row has the numbers
    // of the CD preset with one channel, which is enough to make it "Custom".
    struct OggCase {
        int bitRate, sampleRate, channels;
        QString preset;
    };
    const OggCase oggCases[] = {
        {128000, 44100, 2, kOggCdPreset},
        {128999, 44100, 2, kOggCdPreset},  // the page counts whole kbit/s
        {16000, 11025, 1, kOggLowPreset},
        {32000, 22050, 2, "22050 Hz, 32 kbps, Stereo (OK quality, small size)"},
        {96000, 32000, 2, "32000 Hz, 96 kbps, Stereo (medium quality, normal size)"},
        {128000, 44100, 1, "Custom"},
    };
    for (const OggCase& c : oggCases) {
        SCOPED_TRACE(c.bitRate);
        SheetFixture f;
        f.settings.AutoDestOGGEncodingParam = 0;
        f.settings.OGGBitRate = c.bitRate;
        f.settings.OGGSampleRate = c.sampleRate;
        f.settings.OGGChannels = c.channels;
        EXPECT_EQ(f.Open().oggPage().presetList().currentText(), c.preset);
    }
    // WAV has a sample width where the other pages have a bit rate. As with OGG, the last row
    // keeps the width and rate of a preset and changes the channel count, so a match on two of the
    // three values would fail here.
    struct WavCase {
        int bits, sampleRate, channels;
        QString preset;
    };
    const WavCase wavCases[] = {
        {8, 11025, 1, kWavLowPreset},
        {16, 22050, 2, "22050 Hz, 16 bits, Stereo (OK quality, small size)"},
        {16, 32000, 2, "32000 Hz, 16 bits, Stereo (medium quality, normal size)"},
        {16, 44100, 2, "44100Hz, 16 bits, Stereo (high quality, large size)"},
        {16, 44100, 1, "Custom"},
    };
    for (const WavCase& c : wavCases) {
        SCOPED_TRACE(c.preset.toStdString());
        SheetFixture f;
        f.settings.AutoDestWAVEncodingParam = 0;
        f.settings.WAVBitsPerSample = c.bits;
        f.settings.WAVSampleRate = c.sampleRate;
        f.settings.WAVChannelNum = c.channels;
        EXPECT_EQ(f.Open().wavPage().presetList().currentText(), c.preset);
    }
}

// ---- Bit-rate limits ----

TEST(OptionsSheet, Mp3BitRateKeepsToTheMpegLimitsOfTheSampleRate) {
    // The allowed range moves with the sample rate, and a bit rate outside it is pulled to the
    // nearer end. At 44100 Hz the stored 8 rises to 32, even when the user picks the same rate
    // again; 320 falls to 160 at 22050 Hz; 128 falls to 64 at 11025 Hz; 8 is allowed at 16000 Hz
    // and stays.
    struct Case {
        int rate, bitRate;  // selected before
        bool chooseRate;    // the user chooses a rate (else a bit rate)
        // `chosen` is in Hz when chooseRate is set and in kbit/s otherwise. `expectedBitRate` is
        // in kbit/s, both as shown in the list and as stored after OK.
        int chosen, expectedBitRate;
    };
    const Case cases[] = {
        {44100, 128, true, 11025, 64}, {44100, 8, true, 44100, 32}, {44100, 320, true, 22050, 160},
        {44100, 8, true, 16000, 8},    {11025, 64, false, 320, 64}, {48000, 32, false, 8, 32},
        {22050, 96, false, 160, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.chosen));
        SheetFixture f;
        f.settings.AutoDestMP3EncodingParam = 0;
        f.settings.MP3SampleRate = c.rate;
        f.settings.MP3BitRate = c.bitRate;
        COptMp3Page& page = f.Open().mp3Page();
        // Choose() is given the value an item carries, not its position, so the same call serves
        // either list with the number from the table.
        Choose(c.chooseRate ? page.sampleRateList() : page.parameterList(), c.chosen);
        EXPECT_EQ(page.parameterList().currentData().toInt(), c.expectedBitRate);
        EXPECT_EQ(page.presetList().currentText(), "Custom");
        // A refused OK would leave the old settings in place and make the next check meaningless,
        // so the test stops here instead of going on.
        ASSERT_TRUE(f.Ok());
        EXPECT_EQ(f.settings.MP3BitRate, c.expectedBitRate);
    }
}

// For OGG the limits depend on the channel count as well as the rate, so changing any of the three
// can move the bit rate. Going from stereo to mono at 44100 Hz brings 480 down to 224, and going
// from mono to stereo lifts 16 to 48. At 8000 Hz a bit rate of 8 stays in mono but becomes 16 in
// stereo.
TEST(OptionsSheet, OggBitRateKeepsToTheVorbisLimitsOfRateAndChannels) {
    struct Case {
        int rate, bitRate, channels;
        // Names the control the row operates. Mono and Stereo click a button and leave `chosen`
        // unused, which is why those rows have 0 there; Rate reads it as Hz and BitRate as kbit/s.
        enum { Rate, BitRate, Mono, Stereo } action;
        int chosen, expectedBitRate;
    };
    const Case cases[] = {
        {44100, 480, 2, Case::Mono, 0, 224},    {44100, 16, 1, Case::Stereo, 0, 48},
        {44100, 8, 2, Case::Rate, 8000, 16},    {44100, 8, 1, Case::Rate, 8000, 8},
        {44100, 480, 2, Case::Rate, 11025, 96}, {44100, 480, 1, Case::Rate, 12000, 48},
        {44100, 24, 2, Case::Rate, 32000, 40},  {16000, 96, 2, Case::BitRate, 480, 160},
        {22050, 96, 1, Case::BitRate, 8, 16},   {48000, 96, 1, Case::BitRate, 16, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "/" + std::to_string(c.bitRate) + " action " +
                     std::to_string(c.action));
        SheetFixture f;
        f.settings.AutoDestOGGEncodingParam = 0;
        f.settings.OGGSampleRate = c.rate;
        // The table is in kbit/s and the setting in bit/s, hence the factor here and again in the
        // check after OK: an expected 224 must be stored as 224000.
        f.settings.OGGBitRate = c.bitRate * 1000;
        f.settings.OGGChannels = c.channels;
        f.Open();
        // With default settings the sheet opens on the MP3 page. An unshown page writes back the
        // values it was given, as PagesNeverShownWriteBackWhatTheyWereGiven checks, so the OGG
        // page is brought up before its controls are used.
        f.ShowTab(COptSheet::kOggPage);
        COptOggPage& page = f.sheet->oggPage();
        switch (c.action) {
            case Case::Rate:
                Choose(page.sampleRateList(), c.chosen);
                break;
            case Case::BitRate:
                Choose(page.parameterList(), c.chosen);
                break;
            case Case::Mono:
            case Case::Stereo:
                // click() emits the clicked signals of a real press; setChecked() would change the
                // button without them.
                page.channelButtons()
                    .button(c.action == Case::Mono ? OGG_CHOICE_MONO : OGG_CHOICE_STEREO)
                    ->click();
                break;
        }
        EXPECT_EQ(page.parameterList().currentData().toInt(), c.expectedBitRate);
        EXPECT_EQ(page.presetList().currentText(), "Custom");
        ASSERT_TRUE(f.Ok());
        EXPECT_EQ(f.settings.OGGBitRate, c.expectedBitRate * 1000);
    }
}

// ---- Presets, "Custom" and "Auto" ----

TEST(OptionsSheet, OggPresetSetsItsValuesAndTheSheetReopensOnIt) {
    // Follows one preset through the whole round: default settings open on "Auto" with the lists
    // off, choosing a named preset turns them on and sets rate, bit rate and channels together,
    // and OK clears the automatic flag and stores the values. The 16 shown in the list becomes
    // 16000 in the settings.
    SheetFixture f;
    f.Open();
    f.ShowTab(COptSheet::kOggPage);
    COptOggPage& page = f.sheet->oggPage();
    EXPECT_EQ(page.presetList().currentText(), "Auto");
    EXPECT_FALSE(page.sampleRateList().isEnabled());
    ChooseText(page.presetList(), kOggLowPreset);
    EXPECT_TRUE(page.sampleRateList().isEnabled());
    EXPECT_TRUE(page.parameterList().isEnabled());
    EXPECT_EQ(CheckedText(page.channelButtons()), "&Mono");
    EXPECT_EQ(page.sampleRateList().currentData().toInt(), 11025);
    EXPECT_EQ(page.parameterList().currentData().toInt(), 16);
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.AutoDestOGGEncodingParam, 0);
    EXPECT_EQ(f.settings.OGGBitRate, 16000);
    EXPECT_EQ(f.settings.OGGSampleRate, 11025);
    EXPECT_EQ(f.settings.OGGChannels, 1);
    // The same fixture is opened a second time on the settings that OK has just stored, so the
    // preset must be recognised again from its values.
    EXPECT_EQ(f.Open().oggPage().presetList().currentText(), kOggLowPreset);
}

// Choosing the value that is already set must not drop the preset; a different value must. Both
// directions are tried, because a page that reacted to the mere click would pass the second half
// and fail the first.
TEST(OptionsSheet, ChangingAValueByHandSelectsCustomOnlyWhenItChanges) {
    // MP3: a channel button other than the preset's.
    {
        SheetFixture f;
        f.settings.AutoDestMP3EncodingParam = 0;
        COptMp3Page& page = f.Open().mp3Page();
        ASSERT_EQ(page.presetList().currentText(), kMp3CdPreset);
        // The CD preset is joint stereo already, so this click changes nothing and the preset has
        // to survive it.
        page.channelButtons().button(MP3_CHOICE_JOINT_STEREO)->click();
        EXPECT_EQ(page.presetList().currentText(), kMp3CdPreset);
        page.channelButtons().button(MP3_CHOICE_MONO)->click();
        EXPECT_EQ(page.presetList().currentText(), "Custom");
        ASSERT_TRUE(f.Ok());
        EXPECT_EQ(f.settings.MP3ChannelMode, MP3_MONO);
    }
    // WAV: the same width or rate again changes nothing, another one makes it "Custom".
    struct Case {
        // Tells which list is used: the sample rates when true, the sample widths when false.
        // `custom` says whether the choice must leave the preset. The low WAV preset has 8 bits
        // and 11025 Hz, so choosing 8 or 11025 keeps it, while 16 or 48000 makes it "Custom".
        bool rateList;
        int chosen;
        bool custom;
    };
    const Case cases[] = {
        {false, 8, false}, {false, 16, true}, {true, 11025, false}, {true, 48000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        SheetFixture f;
        f.settings.LastOptionsPage = COptSheet::kWavPage;
        COptWavPage& page = f.Open().wavPage();
        // The preset comes first because default settings leave the page on "Auto"; it also gives
        // the known starting values that the table counts on.
        ChooseText(page.presetList(), kWavLowPreset);
        ASSERT_EQ(CheckedText(page.channelButtons()), "&Mono");
        Choose(c.rateList ? page.sampleRateList() : page.parameterList(), c.chosen);
        EXPECT_EQ(page.presetList().currentText(), c.custom ? "Custom" : kWavLowPreset);
        ASSERT_TRUE(f.Ok());
        EXPECT_EQ(c.rateList ? f.settings.WAVSampleRate : f.settings.WAVBitsPerSample, c.chosen);
        // The channel count came from the preset and was not touched afterwards, so it must still
        // be mono in both outcomes.
        EXPECT_EQ(f.settings.WAVChannelNum, 1);
    }
}

// Switching to "Auto" must discard edits made by hand just before it, not store them: the settings
// keep the values they had when the sheet was opened.
TEST(OptionsSheet, AutoDisablesTheListsAndLeavesTheirValuesStored) {
    SheetFixture f;
    f.settings.AutoDestMP3EncodingParam = 0;
    f.settings.MP3BitRate = 96;
    f.settings.MP3SampleRate = 32000;
    f.settings.MP3ChannelMode = MP3_STEREO;
    COptMp3Page& page = f.Open().mp3Page();
    // This edit is there to be lost. The rate goes from 32000 to 48000 on the page, "Auto"
    // follows, and after OK the stored rate must still be 32000.
    Choose(page.sampleRateList(), 48000);
    ChooseText(page.presetList(), "Auto");
    EXPECT_FALSE(page.parameterList().isEnabled());
    EXPECT_FALSE(page.sampleRateList().isEnabled());
    EXPECT_FALSE(page.channelButtons().button(MP3_CHOICE_MONO)->isEnabled());
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.AutoDestMP3EncodingParam, 1);
    EXPECT_EQ(f.settings.MP3BitRate, 96);
    EXPECT_EQ(f.settings.MP3SampleRate, 32000);
    EXPECT_EQ(f.settings.MP3ChannelMode, MP3_STEREO);
}

// ---- Quality modes ----

// The MP3 and OGG pages' quality mode, by the same steps: the stored fields, the page and the
// labels of its quality list.
struct QualityPage {
    const char* name;
    int tab;
    // Pointers to members let one body of test code read and write the MP3 or the OGG fields, as
    // in `f.settings.*q.quality`, which takes the member named by q.quality from the settings
    // object.
    int32_t AppSettings::*autoParams;
    int32_t AppSettings::*qualityMode;
    int32_t AppSettings::*quality;
    // The values the quality list must carry, in list order, since the test compares item i with
    // entry i. `someQuality` is one of them and `someLabel` is the text its item shows, for
    // example 2 and "V2 (about 190 kbit/s)".
    std::vector<int32_t> qualities;
    int32_t someQuality;
    QString someLabel;
    QString preset;  // one that names a bit rate
};

// Copies the preset texts defined above. Namespace-scope objects of one source file are
// initialised in the order they are written, so this table has to stay below those constants.
const QualityPage kQualityPages[] = {
    {"MP3",
     COptSheet::kMp3Page,
     &AppSettings::AutoDestMP3EncodingParam,
     &AppSettings::MP3VbrMode,
     &AppSettings::MP3VbrQuality,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     2,
     "V2 (about 190 kbit/s)",
     kMp3CdPreset},
    {"OGG",
     COptSheet::kOggPage,
     &AppSettings::AutoDestOGGEncodingParam,
     &AppSettings::OGGQualityMode,
     &AppSettings::OGGQuality,
     {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     3,
     "3 (about 112 kbit/s)",
     kOggCdPreset},
};

// Returns the page as its base type, so that the shared steps need not know the format. A tab
// other than the MP3 one yields the OGG page, so a third entry in kQualityPages needs its own
// branch here. The reference belongs to the sheet and must not outlive it.
EncodingPage& PageOf(COptSheet& sheet, const QualityPage& q) {
    if (q.tab == COptSheet::kMp3Page) return sheet.mp3Page();
    return sheet.oggPage();
}

// Only the list of the chosen mode is enabled, and with Auto neither list nor button is.
void ExpectModeControls(EncodingPage& page, bool autoParams, bool qualityMode) {
    // Needs a page with a quality mode, since qualityList() and modeButtons() are pointers used
    // here without a test; modeButtons() is null on the WAV page. With quality mode on and Auto
    // off, for example, the bit-rate list is off, the quality list is on and both mode buttons can
    // be pressed. The checked button must show the mode even while Auto has greyed it.
    EXPECT_EQ(page.parameterList().isEnabled(), !autoParams && !qualityMode);
    EXPECT_EQ(page.qualityList()->isEnabled(), !autoParams && qualityMode);
    for (QAbstractButton* button : page.modeButtons()->buttons()) {
        EXPECT_EQ(button->isEnabled(), !autoParams);
    }
    EXPECT_EQ(page.modeButtons()->checkedId(),
              qualityMode ? EncodingPage::kQualityMode : EncodingPage::kBitRateMode);
}

TEST(OptionsSheet, QualityModeOpensWithItsListAndLabels) {
    for (const QualityPage& q : kQualityPages) {
        SCOPED_TRACE(q.name);
        // The stored mode and quality must be shown under Auto too, merely greyed, so both states
        // go through the same checks and differ in the preset and in what is enabled.
        for (const int32_t autoParams : {0, 1}) {
            SheetFixture f;
            f.settings.LastOptionsPage = q.tab;
            f.settings.*q.autoParams = autoParams;
            f.settings.*q.qualityMode = 1;
            f.settings.*q.quality = q.someQuality;
            EncodingPage& page = PageOf(f.Open(), q);
            // Both assertions guard the lines below them: the first keeps a null list from being
            // used, the second keeps the loop from reading past the end of q.qualities when the
            // list has more items than expected.
            ASSERT_NE(page.qualityList(), nullptr);
            ASSERT_EQ(page.qualityList()->count(), static_cast<int>(q.qualities.size()));
            for (int i = 0; i < page.qualityList()->count(); ++i) {
                EXPECT_EQ(page.qualityList()->itemData(i).toInt(), q.qualities[i]);
            }
            EXPECT_EQ(page.qualityList()->currentText(), q.someLabel);
            // No preset names a quality: quality mode opens on "Custom".
            EXPECT_EQ(page.presetList().currentText(), autoParams ? "Auto" : "Custom");
            ExpectModeControls(page, autoParams != 0, true);
        }
    }
    // The WAV page has no quality mode.
    SheetFixture f;
    EXPECT_EQ(f.Open().wavPage().modeButtons(), nullptr);
}

TEST(OptionsSheet, QualityModeSwitchesByHandAndPresetsGoBackToTheBitRate) {
    for (const QualityPage& q : kQualityPages) {
        SCOPED_TRACE(q.name);
        // The two scales run in opposite directions. The OGG list ends in 10, its highest quality,
        // while the MP3 list ends in 9, where 0 is the best of the LAME scale; the last entry is
        // therefore enough to tell them apart.
        const int32_t best = q.qualities.back() == 10 ? 10 : 0;
        // Bit rate to quality by hand: "Custom", the quality list on, both stored after OK.
        {
            SheetFixture f;
            f.settings.LastOptionsPage = q.tab;
            f.settings.*q.autoParams = 0;
            EncodingPage& page = PageOf(f.Open(), q);
            // With Auto off, the default settings match the bit-rate preset of the table. The page
            // thus starts on a named preset, and the change to "Custom" after the click can be
            // seen.
            EXPECT_EQ(page.presetList().currentText(), q.preset);
            ExpectModeControls(page, false, false);
            page.modeButtons()->button(EncodingPage::kQualityMode)->click();
            EXPECT_EQ(page.presetList().currentText(), "Custom");
            ExpectModeControls(page, false, true);
            Choose(*page.qualityList(), best);
            ASSERT_TRUE(f.Ok());
            EXPECT_EQ(f.settings.*q.qualityMode, 1);
            EXPECT_EQ(f.settings.*q.quality, best);
            EXPECT_EQ(f.settings.*q.autoParams, 0);
        }
        // Quality back to bit rate, by the button and by a preset; Auto keeps the choice stored.
        for (const char* how : {"button", "preset", "auto"}) {
            SCOPED_TRACE(how);
            SheetFixture f;
            f.settings.LastOptionsPage = q.tab;
            f.settings.*q.autoParams = 0;
            f.settings.*q.qualityMode = 1;
            f.settings.*q.quality = best;
            EncodingPage& page = PageOf(f.Open(), q);
            // Made a std::string because == on two `const char*` values would compare addresses
            // and not the letters.
            const std::string way = how;
            if (way == "button") page.modeButtons()->button(EncodingPage::kBitRateMode)->click();
            if (way == "preset") ChooseText(page.presetList(), q.preset);
            if (way == "auto") ChooseText(page.presetList(), "Auto");
            // Both arguments hang on the same condition: the button and the preset lead back to
            // bit-rate mode with Auto off, while "Auto" greys the controls and leaves quality mode
            // selected.
            ExpectModeControls(page, way == "auto", way == "auto");
            ASSERT_TRUE(f.Ok());
            EXPECT_EQ(f.settings.*q.qualityMode, way == "auto" ? 1 : 0);
            // Leaving quality mode clears the mode but not the number, so the chosen quality is
            // still there in all three ways.
            EXPECT_EQ(f.settings.*q.quality, best);
            EXPECT_EQ(f.settings.*q.autoParams, way == "auto" ? 1 : 0);
        }
    }
}

// ---- Amplification ----

TEST(OptionsSheet, AmplificationCheckEnablesTheBoxAndTheArrowsStepAsEachPageDoes) {
    // The step and its limits belong to the page. MP3 and WAV move by 10 and stop at 10 and 3000:
    // from 2995 an arrow up gives 3000, not 3005, and from 10 an arrow down stays at 10. OGG and
    // Opus move by 1, and the OGG rows show that the arrows do not stop at 3000 but go on to 3001.
    struct Case {
        int page;
        int start;
        int up, down;  // after one press of each arrow from `start`
    };
    const Case cases[] = {
        {COptSheet::kMp3Page, 100, 110, 90},  {COptSheet::kMp3Page, 3000, 3000, 2990},
        {COptSheet::kWavPage, 10, 20, 10},    {COptSheet::kWavPage, 2995, 3000, 2985},
        {COptSheet::kOggPage, 100, 101, 99},  {COptSheet::kOggPage, 3000, 3001, 2999},
        {COptSheet::kOpusPage, 100, 101, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " from " + std::to_string(c.start));
        SheetFixture f;
        f.settings.LastOptionsPage = c.page;
        COptSheet& sheet = f.Open();
        // The cast is unchecked, so the table may hold tab numbers of encoding pages only. It is
        // what gives access to the amplification group that these pages share through their base
        // class.
        auto& page = static_cast<EncodingPage&>(*sheet.tabs().widget(c.page));
        AmplifyGroup& level = page.amplifyGroup();
        EXPECT_FALSE(level.coefficient().isEnabled());
        level.check().click();
        EXPECT_TRUE(level.coefficient().isEnabled());
        EXPECT_TRUE(test::HasFocus(sheet, level.coefficient()));
        level.coefficient().setValue(c.start);
        level.coefficient().stepBy(1);
        EXPECT_EQ(level.coefficient().value(), c.up);
        // Set back to the start first, because `down` is counted from `start` and not from the
        // value the upward step left.
        level.coefficient().setValue(c.start);
        level.coefficient().stepBy(-1);
        EXPECT_EQ(level.coefficient().value(), c.down);
        // A held arrow that asks for several steps still moves one step.
        level.coefficient().setValue(c.start);
        level.coefficient().stepBy(5);
        EXPECT_EQ(level.coefficient().value(), c.up);
        level.check().click();
        EXPECT_FALSE(level.coefficient().isEnabled());
    }
}

// ---- Refusals when leaving a page ----

TEST(OptionsSheet, AnOutOfRangeLevelKeepsTheUserOnThePageOnlyWhileAmplifying) {
    // Runs through the five encoding pages with amplification on and off. The same coefficient, 5,
    // must block the user in the first case and pass without a warning in the second.
    for (const int pageIndex : {COptSheet::kMp3Page, COptSheet::kOggPage, COptSheet::kWavPage,
                                COptSheet::kFlacPage, COptSheet::kOpusPage}) {
        for (const bool amplify : {true, false}) {
            SCOPED_TRACE(std::to_string(pageIndex) + (amplify ? " amplifying" : " off"));
            SheetFixture f;
            f.settings.LastOptionsPage = pageIndex;
            COptSheet& sheet = f.Open();
            auto& page = static_cast<EncodingPage&>(*sheet.tabs().widget(pageIndex));
            AmplifyGroup& level = page.amplifyGroup();
            // The first click opens the box for editing and the 5 is below the lower limit of 10.
            // For the other case a second click switches amplification off again with the 5 still
            // in the box.
            level.check().click();
            level.coefficient().setValue(5);
            if (!amplify) level.check().click();
            // The tab to go to must differ from the page under test, or nothing would be left and
            // no check would run.
            const int other =
                pageIndex == COptSheet::kMp3Page ? COptSheet::kOutputPage : COptSheet::kMp3Page;
            f.ShowTab(other);
            if (amplify) {
                EXPECT_EQ(sheet.tabs().currentIndex(), pageIndex);
                EXPECT_EQ(TakeWarning(sheet),
                          "Invalid amplification coefficient. It's between 10 and 3000.");
                EXPECT_TRUE(test::HasFocus(sheet, level.coefficient()));
                // OK is held to the same rule as a change of tab: it is refused, the sheet stays
                // open and a warning appears. That warning is taken here, so the empty one
                // expected further down proves that the final change of tab raised none.
                EXPECT_FALSE(f.Ok());
                EXPECT_TRUE(sheet.isVisible());
                EXPECT_FALSE(TakeWarning(sheet).isEmpty());
                // The upper limit itself is valid, so 3000 must let the user go.
                level.coefficient().setValue(3000);
                f.ShowTab(other);
            }
            EXPECT_EQ(sheet.tabs().currentIndex(), other);
            EXPECT_TRUE(TakeWarning(sheet).isEmpty());
            ASSERT_TRUE(f.Ok());
            const int stored = pageIndex == COptSheet::kMp3Page    ? f.settings.AmplifyMP3Coeff
                               : pageIndex == COptSheet::kOggPage  ? f.settings.AmplifyOGGCoeff
                               : pageIndex == COptSheet::kWavPage  ? f.settings.AmplifyWAVCoeff
                               : pageIndex == COptSheet::kFlacPage ? f.settings.AmplifyFLACCoeff
                                                                   : f.settings.AmplifyOpusCoeff;
            // With amplification off the 5 is stored as it stands: the range is enforced only
            // while the coefficient is in use.
            EXPECT_EQ(stored, amplify ? 3000 : 5);
        }
    }
}

// The FLAC page: Auto greys the width, rate and channels but not the compression, which applies
// to every file; a preset sets the three, and OK stores them with the compression and the tag
// choice. The sheet opens again on that preset.
TEST(OptionsSheet, FlacPageStoresItsPresetCompressionAndTag) {
    SheetFixture f;
    f.settings.LastOptionsPage = COptSheet::kFlacPage;
    COptFlacPage& page = f.Open().flacPage();
    EXPECT_EQ(f.sheet->tabs().tabText(COptSheet::kFlacPage), "FLAC Options");
    EXPECT_EQ(page.presetList().currentIndex(), EncodingPage::kAutoPreset);
    EXPECT_FALSE(page.parameterList().isEnabled());
    EXPECT_FALSE(page.sampleRateList().isEnabled());
    EXPECT_TRUE(page.compressionList().isEnabled());
    EXPECT_EQ(page.compressionList().currentText(), "5 (default)");
    EXPECT_EQ(page.compressionList().count(), 9);
    ChooseText(page.presetList(), "48000 Hz, 24 bits, Stereo (studio quality)");
    EXPECT_TRUE(page.parameterList().isEnabled());
    // Chosen by position. The list has nine items and level 5 is the default, and the check after
    // OK expects the item at position 8 to be stored as compression 8.
    ChooseIndex(page.compressionList(), 8);
    page.tagGroup().buttons().button(TAG_NONE)->click();
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.AutoDestFLACEncodingParam, 0);
    EXPECT_EQ(f.settings.FLACBitsPerSample, 24);
    EXPECT_EQ(f.settings.FLACSampleRate, 48000);
    EXPECT_EQ(f.settings.FLACChannels, 2);
    EXPECT_EQ(f.settings.FLACCompression, 8);
    EXPECT_EQ(f.settings.FLACTagOpt, TAG_NONE);
    EXPECT_EQ(f.Open().flacPage().presetList().currentText(),
              "48000 Hz, 24 bits, Stereo (studio quality)");
}

// Choosing a specified folder turns on the four controls that belong to it, and from then on an
// empty folder text keeps the user on the page, whether they change tabs or press OK.
TEST(OptionsSheet, SpecifiedOutputFolderMustBeChosenBeforeLeaving) {
    SheetFixture f;
    f.settings.LastOptionsPage = COptSheet::kOutputPage;
    COptSheet& sheet = f.Open();
    COptOutputPage& page = sheet.outputPage();
    Choose(page.folderChoiceList(), OUTPUT_SPECIFIED_FOLDER);
    EXPECT_TRUE(page.folderEdit().isEnabled());
    EXPECT_TRUE(page.browseButton().isEnabled());
    EXPECT_TRUE(page.createDirsCheck().isEnabled());
    EXPECT_TRUE(page.createDirsExample().isEnabled());
    // Two rounds, because the refusal has to hold on a repeated try and not just warn once and
    // then let the user through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        f.ShowTab(COptSheet::kMp3Page);
        EXPECT_EQ(sheet.tabs().currentIndex(), COptSheet::kOutputPage);
        EXPECT_EQ(TakeWarning(sheet), "Please choose an output folder.");
        EXPECT_TRUE(test::HasFocus(sheet, page.folderEdit()));
        EXPECT_FALSE(f.Ok());
        EXPECT_EQ(TakeWarning(sheet), "Please choose an output folder.");
    }
    page.folderEdit().setText("/srv/music/");
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.DestOutputFolderOpt, OUTPUT_SPECIFIED_FOLDER);
    EXPECT_EQ(f.settings.DestSpecifiedFolder, "/srv/music/");
}

// ---- The Output page ----

TEST(OptionsSheet, OutputPageShowsUnknownCodesAsTheFirstItemAndStoresThat) {
    SheetFixture f;
    f.settings.DestOutputFolderOpt = 0;
    f.settings.TargetExistsOpt = 44;
    f.settings.DestSpecifiedFolder = "";
    f.settings.LastOptionsPage = COptSheet::kOutputPage;
    COptOutputPage& page = f.Open().outputPage();
    EXPECT_EQ(page.folderChoiceList().currentText(), "Same as source file");
    EXPECT_EQ(page.targetExistsList().currentText(),
              "Auto rename (add number at end of file name)");
    // The casts give the entries one common type; a braced list of pointers to different widget
    // classes could not be deduced in a range-based for.
    for (QWidget* control :
         {static_cast<QWidget*>(&page.folderEdit()), static_cast<QWidget*>(&page.browseButton()),
          static_cast<QWidget*>(&page.createDirsCheck()),
          static_cast<QWidget*>(&page.createDirsExample())}) {
        EXPECT_FALSE(control->isEnabled());
    }
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.DestOutputFolderOpt, OUTPUT_BESIDE_SOURCE);
    EXPECT_EQ(f.settings.TargetExistsOpt, TARGET_EXISTS_RENAME);
    EXPECT_EQ(f.settings.DestSpecifiedFolder, "");
}

// The example line is worked out again after each edit and uses the tags of the sample file. A
// pattern that cannot be read puts its reason in the same place and makes OK refuse.
TEST(OptionsSheet, NamePatternShowsItsExampleOnARowAndRefusesAFaultyPattern) {
    SheetFixture f;
    f.settings.LastOptionsPage = COptSheet::kOutputPage;
    // The sample stands for a row of the file list and is set before the sheet opens. Its tags
    // supply the artist, album and title expected below.
    f.nameSample = BatchFile{
        0, std::string(SONALTO_FIXTURES) + "/sources/tagged16_stereo.flac", FORMAT_FLAC, 0, {}, {}};
    COptOutputPage& page = f.Open().outputPage();
    EXPECT_EQ(page.namePreview().text(), "Each target keeps its source file's name.");
    // The bar gives a fallback: the album artist "Flac Band" is present, so the artist is not
    // used. A slash in the pattern starts a subfolder, and `:02` pads the track to two digits, so
    // disc 2 and track 5 become "2-05".
    page.namePatternEdit().setText(
        "{albumartist|artist}/{year} - {album}/{disc}-{track:02} {title}");
    EXPECT_EQ(page.namePreview().text(),
              "For example, tagged16_stereo.flac becomes "
              "Flac Band/2004 - Flac Album/2-05 Flac Title; Zweiter Titel.ogg");
    // The title is present, so the literal alternative `x` does not appear. The colon in the
    // pattern comes out as "_" while portable names are on.
    page.namePatternEdit().setText("{artist}: {title|x}");
    EXPECT_EQ(
        page.namePreview().text(),
        "For example, tagged16_stereo.flac becomes Flac Artist_ Flac Title; Zweiter Titel.ogg");
    // Nothing in the pattern changes here, so the box itself has to refresh the example; the colon
    // is now kept.
    page.portableNamesCheck().setChecked(false);
    EXPECT_EQ(
        page.namePreview().text(),
        "For example, tagged16_stereo.flac becomes Flac Artist: Flac Title; Zweiter Titel.ogg");

    // Positions count from 1: the brace is character 1 and the unknown name starts at character 2.
    // The preview gives the bare reason, and the warning after OK puts a sentence in front of it.
    page.namePatternEdit().setText("{artsit}");
    EXPECT_EQ(page.namePreview().text(), "There is no field \"artsit\" (character 2).");
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(TakeWarning(*f.sheet),
              "The name pattern cannot be used. There is no field \"artsit\" (character 2).");
    page.namePatternEdit().setText("{artist}/{title}");
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.NamePattern, "{artist}/{title}");
    EXPECT_EQ(f.settings.PortableNames, 0);

    // Without a row the page says how to get an example.
    SheetFixture empty;
    // The pattern is set before opening because without one the page shows the sentence about
    // keeping source names, tested at the start, and not this hint.
    empty.settings.LastOptionsPage = COptSheet::kOutputPage;
    empty.settings.NamePattern = "{title}";
    EXPECT_EQ(empty.Open().outputPage().namePreview().text(),
              "Add files to the list to see an example here.");
}

// The trailing slash is a matter of the setting and not of the folder dialog: "/srv/old/" is
// passed to the dialog as "/srv/old", and the answer "/media/Music" is put in the box as
// "/media/Music/".
TEST(OptionsSheet, BrowseStartsAtTheFolderTextAndPutsTheChoiceWithATrailingSlash) {
    SheetFixture f;
    f.settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    f.settings.DestSpecifiedFolder = "/srv/old/";
    f.settings.LastOptionsPage = COptSheet::kOutputPage;
    COptOutputPage& page = f.Open().outputPage();
    // The fixture answers the folder request with this value, so it must be set before the button
    // is clicked. An empty answer stands for a cancelled dialog.
    f.folderToChoose = "/media/Music";
    page.browseButton().click();
    ASSERT_EQ(f.folderRequests.size(), 1u);
    EXPECT_EQ(f.folderRequests[0].title, "Please choose an output folder:");
    EXPECT_EQ(f.folderRequests[0].start, "/srv/old");
    EXPECT_EQ(page.folderEdit().text(), "/media/Music/");
    // A cancelled browse leaves the text alone.
    f.folderToChoose.clear();
    page.browseButton().click();
    EXPECT_EQ(page.folderEdit().text(), "/media/Music/");
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.DestSpecifiedFolder, "/media/Music/");
}

// Nearly every option is opened at one value and stored at another, so a control that is not
// filled on opening, or not read on OK, is noticed. The folder text is the exception: it must come
// through unchanged.
TEST(OptionsSheet, OutputPageCarriesEveryOptionBothWays) {
    SheetFixture f;
    f.settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    f.settings.DestSpecifiedFolder = "/srv/out/";
    f.settings.CreateDirs = 1;
    f.settings.BrowseOutputFolder = 0;
    f.settings.TargetExistsOpt = TARGET_EXISTS_SKIP;
    f.settings.ConvertAllPairs = 0;
    f.settings.ConvertJobs = 0;
    f.settings.VerifyTargets = VERIFY_ALL;
    f.settings.Dither = 1;
    f.settings.LossyAsFloat = 0;
    f.settings.LastOptionsPage = COptSheet::kOutputPage;
    COptOutputPage& page = f.Open().outputPage();
    EXPECT_EQ(page.folderChoiceList().currentText(), "Specify output folder");
    EXPECT_TRUE(page.ditherCheck().isChecked());
    EXPECT_FALSE(page.lossyAsFloatCheck().isChecked());
    EXPECT_EQ(page.folderEdit().text(), "/srv/out/");
    EXPECT_TRUE(page.createDirsCheck().isChecked());
    EXPECT_FALSE(page.browseOutputCheck().isChecked());
    EXPECT_EQ(page.targetExistsList().currentText(), "Skip (not convert)");
    EXPECT_EQ(page.allPairsCheck().text(), "Convert between all &formats (WAV and MP3 too)");
    EXPECT_FALSE(page.allPairsCheck().isChecked());
    // Zero jobs is shown as words instead of a number; a real count such as the 3 set below is
    // stored as it is.
    EXPECT_EQ(page.jobsBox().text(), "One per core");
    EXPECT_EQ(page.verifyList().currentText(), "Every target");

    Choose(page.folderChoiceList(), OUTPUT_BESIDE_SOURCE);
    EXPECT_FALSE(page.folderEdit().isEnabled());
    // The create-folders box is greyed once targets go beside their source. setChecked() still
    // works on a disabled box, whereas click() would do nothing, so the change can be made and
    // must be stored.
    page.createDirsCheck().setChecked(false);
    page.browseOutputCheck().setChecked(true);
    Choose(page.targetExistsList(), TARGET_EXISTS_OVERWRITE);
    page.allPairsCheck().setChecked(true);
    page.jobsBox().setValue(3);
    Choose(page.verifyList(), VERIFY_NONE);
    page.ditherCheck().setChecked(false);
    page.lossyAsFloatCheck().setChecked(true);
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.Dither, 0);
    EXPECT_EQ(f.settings.LossyAsFloat, 1);
    EXPECT_EQ(f.settings.DestOutputFolderOpt, OUTPUT_BESIDE_SOURCE);
    // Turning to the source folder greys the folder text but must not erase it, so the path is
    // there when the user goes back to a specified folder.
    EXPECT_EQ(f.settings.DestSpecifiedFolder, "/srv/out/");
    EXPECT_EQ(f.settings.CreateDirs, 0);
    EXPECT_EQ(f.settings.BrowseOutputFolder, 1);
    EXPECT_EQ(f.settings.TargetExistsOpt, TARGET_EXISTS_OVERWRITE);
    EXPECT_EQ(f.settings.ConvertAllPairs, 1);
    EXPECT_EQ(f.settings.ConvertJobs, 3);
    EXPECT_EQ(f.settings.VerifyTargets, VERIFY_NONE);
}

// ---- Mapping in and out ----

TEST(OptionsSheet, ChannelChoicesMapToTheStoredModesAndCounts) {
    // `button` is the id within the channel group and `stored` what the setting must hold after
    // OK. MP3 stores a channel mode, while the other pages store a count of 1 or 2, so ids and
    // stored values are separate columns.
    struct Case {
        int page, button;
        int32_t AppSettings::*field;
        int stored;
    };
    const Case cases[] = {
        {COptSheet::kMp3Page, MP3_CHOICE_JOINT_STEREO, &AppSettings::MP3ChannelMode,
         MP3_JOINT_STEREO},
        {COptSheet::kMp3Page, MP3_CHOICE_STEREO, &AppSettings::MP3ChannelMode, MP3_STEREO},
        {COptSheet::kMp3Page, MP3_CHOICE_MONO, &AppSettings::MP3ChannelMode, MP3_MONO},
        {COptSheet::kOggPage, OGG_CHOICE_STEREO, &AppSettings::OGGChannels, 2},
        {COptSheet::kOggPage, OGG_CHOICE_MONO, &AppSettings::OGGChannels, 1},
        {COptSheet::kWavPage, WAV_CHOICE_MONO, &AppSettings::WAVChannelNum, 1},
        {COptSheet::kWavPage, WAV_CHOICE_STEREO, &AppSettings::WAVChannelNum, 2},
        {COptSheet::kOpusPage, OPUS_CHOICE_STEREO, &AppSettings::OpusChannels, 2},
        {COptSheet::kOpusPage, OPUS_CHOICE_MONO, &AppSettings::OpusChannels, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " button " + std::to_string(c.button));
        SheetFixture f;
        f.settings.LastOptionsPage = c.page;
        auto& page = static_cast<EncodingPage&>(*f.Open().tabs().widget(c.page));
        // Default settings open the page on "Auto", which disables the channel buttons, and
        // click() does nothing on a disabled button. "Custom" enables them first.
        ChooseText(page.presetList(), "Custom");
        page.channelButtons().button(c.button)->click();
        ASSERT_TRUE(f.Ok());
        EXPECT_EQ(f.settings.*c.field, c.stored);
        // And back: the stored value opens with that button checked.
        auto& reopened = static_cast<EncodingPage&>(*f.Open().tabs().widget(c.page));
        EXPECT_EQ(reopened.channelButtons().checkedId(), c.button);
    }
}

// The Opus page: a preset sets the bit rate and channels; the encoder's choices are kept in
// Auto mode too; a stored bit rate between the list's items shows as the nearest one; the one
// sample rate is 48 kHz.
TEST(OptionsSheet, OpusPageStoresItsPresetsAndEncoderChoices) {
    SheetFixture f;
    f.settings.LastOptionsPage = COptSheet::kOpusPage;
    COptOpusPage& page = f.Open().opusPage();
    EXPECT_EQ(page.presetList().currentText(), "Auto");
    EXPECT_FALSE(page.parameterList().isEnabled());
    // Rate control, complexity and application are not part of the presets, so the list stays
    // usable while Auto greys the bit rate.
    EXPECT_TRUE(page.rateControlList().isEnabled());
    EXPECT_EQ(page.sampleRateList().count(), 1);
    EXPECT_EQ(page.sampleRateList().currentText(), "48000 Hz");
    ChooseText(page.presetList(), "48000 Hz, 64 kbps, Mono (podcasts, small size)");
    EXPECT_TRUE(page.parameterList().isEnabled());
    EXPECT_EQ(page.parameterList().currentText(), "64 kbps");
    ChooseText(page.rateControlList(), "CBR (streaming)");
    page.complexityBox().setValue(5);
    ChooseText(page.applicationList(), "Voice (speech)");
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.AutoDestOpusEncodingParam, 0);
    // The Opus bit rate is stored in kbit/s, like that of MP3 and unlike that of OGG, so the 64 of
    // the preset is stored as 64.
    EXPECT_EQ(f.settings.OpusBitRate, 64);
    EXPECT_EQ(f.settings.OpusChannels, 1);
    EXPECT_EQ(f.settings.OpusRateControl, OPUS_CBR);
    EXPECT_EQ(f.settings.OpusComplexity, 5);
    EXPECT_EQ(f.settings.OpusApplication, OPUS_VOICE);

    // No item has 100, so the list shows 96 as the nearest and the preset becomes "Custom". The
    // rate control chosen in the first round must be back as well.
    f.settings.OpusBitRate = 100;
    COptOpusPage& again = f.Open().opusPage();
    EXPECT_EQ(again.presetList().currentText(), "Custom");
    EXPECT_EQ(again.parameterList().currentText(), "96 kbps");
    EXPECT_EQ(again.rateControlList().currentText(), "CBR (streaming)");
    ChooseText(again.presetList(), "Auto");
    ChooseText(again.rateControlList(), "Constrained VBR");
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.AutoDestOpusEncodingParam, 1);
    EXPECT_EQ(f.settings.OpusRateControl, OPUS_CONSTRAINED_VBR);
}

// The MP3 page's ID3v2 version: shown as stored, stored as chosen, and off while the target
// gets no tag.
TEST(OptionsSheet, Mp3PageChoosesTheId3v2Version) {
    SheetFixture f;
    f.settings.ID3v2Version = 3;
    COptMp3Page& page = f.Open().mp3Page();
    EXPECT_EQ(page.id3v2Version().currentText(), "2.3 (older players)");
    EXPECT_TRUE(page.id3v2Version().isEnabled());
    // The version depends on whether a tag is written: "no tag" greys the list, and any move back
    // to a tag, here the fixed one, must free it again before a version is chosen.
    page.tagGroup().buttons().button(TAG_NONE)->click();
    EXPECT_FALSE(page.id3v2Version().isEnabled());
    page.tagGroup().buttons().button(TAG_FIXED)->click();
    EXPECT_TRUE(page.id3v2Version().isEnabled());
    // The item data is the version number itself, so 4 is both what is chosen here and what must
    // be stored.
    Choose(page.id3v2Version(), 4);
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.ID3v2Version, 4);
    EXPECT_EQ(f.settings.ID3TagOpt, TAG_FIXED);
}

// Opens on the Output page and leaves the others unvisited. Their values are in no list on
// purpose, for example a rate of 46000 or a quality of -5: if OK read the widgets of an unvisited
// page, the nearest items would replace them.
TEST(OptionsSheet, PagesNeverShownWriteBackWhatTheyWereGiven) {
    SheetFixture f;
    // A reference, not a copy, so the checks after OK read the newly stored values through the
    // same name.
    AppSettings& s = f.settings;
    s.AutoDestMP3EncodingParam = 0, s.MP3BitRate = 136, s.MP3SampleRate = 46000;
    s.MP3ChannelMode = MP3_STEREO, s.ID3TagOpt = 7, s.AmplifyMP3 = 1, s.AmplifyMP3Coeff = 250;
    s.AutoDestOGGEncodingParam = 0, s.OGGBitRate = 100500, s.OGGSampleRate = 5000;
    s.OGGChannels = 1;
    s.MP3VbrMode = 1, s.MP3VbrQuality = 12, s.OGGQualityMode = 1, s.OGGQuality = -5;
    s.AutoDestWAVEncodingParam = 0, s.WAVBitsPerSample = 20, s.WAVSampleRate = 5000;
    s.WAVChannelNum = 1;
    s.DestOutputFolderOpt = 0, s.TargetExistsOpt = 44;
    s.LastOptionsPage = COptSheet::kOutputPage;
    // Needed because the test switches to a specified folder, and OK is refused while that folder
    // is empty.
    s.DestSpecifiedFolder = "/x/";
    // A real copy, taken before opening, to compare the tag with afterwards.
    const AppSettings before = s;
    COptSheet& sheet = f.Open();
    Choose(sheet.outputPage().folderChoiceList(), OUTPUT_SPECIFIED_FOLDER);
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(s.MP3BitRate, 136);
    EXPECT_EQ(s.MP3SampleRate, 46000);
    EXPECT_EQ(s.MP3ChannelMode, MP3_STEREO);
    EXPECT_EQ(s.ID3TagOpt, 7);
    EXPECT_EQ(s.AmplifyMP3Coeff, 250);
    EXPECT_EQ(s.AutoDestOGGEncodingParam, 0);
    // 100500 is the one value that does change: the page holds 100 kbit/s, which is stored as
    // 100000.
    EXPECT_EQ(s.OGGBitRate, 100000);  // through kbit/s
    EXPECT_EQ(s.OGGSampleRate, 5000);
    EXPECT_EQ(s.OGGChannels, 1);
    EXPECT_EQ(s.MP3VbrMode, 1);
    EXPECT_EQ(s.MP3VbrQuality, 12);
    EXPECT_EQ(s.OGGQualityMode, 1);
    EXPECT_EQ(s.OGGQuality, -5);
    EXPECT_EQ(s.WAVBitsPerSample, 20);
    EXPECT_EQ(s.WAVSampleRate, 5000);
    EXPECT_EQ(s.WAVChannelNum, 1);
    EXPECT_EQ(s.DestOutputFolderOpt, OUTPUT_SPECIFIED_FOLDER);
    // The Output page was on view, so its unknown code 44 is replaced by the first item, unlike
    // the odd values of the unvisited pages.
    EXPECT_EQ(s.TargetExistsOpt, TARGET_EXISTS_RENAME);
    EXPECT_EQ(TagInfoToBytes(s.ID3Tag), TagInfoToBytes(before.ID3Tag));

    // With Auto on, the bit rate stays as stored, to the bit.
    SheetFixture g;
    g.settings.OGGBitRate = 100500;
    g.Open();
    ASSERT_TRUE(g.Ok());
    EXPECT_EQ(g.settings.OGGBitRate, 100500);
}

// The counterpart of PagesNeverShownWriteBackWhatTheyWereGiven: a page that is on view shows the
// nearest item and stores that one on OK.
TEST(OptionsSheet, StoredValuesInNoListShowTheNearestItemTheEncoderTakes) {
    struct Case {
        int page;
        int rate, bitRate, channels;
        int shownRate, shownBitRate;
    };
    // The bit rate is fitted to the rate that is shown, not the stored one. In the third row 46000
    // becomes 44100, and 4 rises to 48, the stereo minimum there. The 8 of the next row is below
    // that minimum too, but the list has such an item, so it stays until the user changes
    // something.
    const Case cases[] = {
        {COptSheet::kOggPage, 44100, 100, 2, 44100, 96},
        {COptSheet::kOggPage, 44100, 500, 1, 44100, 224},
        {COptSheet::kOggPage, 46000, 4, 2, 44100, 48},
        {COptSheet::kOggPage, 44100, 8, 2, 44100, 8},  // in the list: shown as stored
        {COptSheet::kMp3Page, 44100, 136, 2, 44100, 128},
        {COptSheet::kMp3Page, 11025, 100, 2, 11025, 64},
        {COptSheet::kMp3Page, 5000, 20, 2, 8000, 16},
        {COptSheet::kWavPage, 5000, 20, 2, 6000, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.rate) + "/" +
                     std::to_string(c.bitRate));
        SheetFixture f;
        AppSettings& s = f.settings;
        s.AutoDestMP3EncodingParam = s.AutoDestOGGEncodingParam = s.AutoDestWAVEncodingParam = 0;
        s.MP3SampleRate = s.OGGSampleRate = s.WAVSampleRate = c.rate;
        // One row fills the fields of three formats, though only the page named in the row is
        // looked at. For WAV `bitRate` stands for the sample width in bits, and for OGG it is
        // scaled to bit/s.
        s.MP3BitRate = c.bitRate, s.OGGBitRate = c.bitRate * 1000, s.WAVBitsPerSample = c.bitRate;
        s.OGGChannels = s.WAVChannelNum = c.channels;
        s.LastOptionsPage = c.page;
        auto& page = static_cast<EncodingPage&>(*f.Open().tabs().widget(c.page));
        EXPECT_EQ(page.sampleRateList().currentData().toInt(), c.shownRate);
        EXPECT_EQ(page.parameterList().currentData().toInt(), c.shownBitRate);
        ASSERT_TRUE(f.Ok());
        if (c.page == COptSheet::kOggPage) {
            EXPECT_EQ(s.OGGSampleRate, c.shownRate);
            EXPECT_EQ(s.OGGBitRate, c.shownBitRate * 1000);
        } else if (c.page == COptSheet::kMp3Page) {
            EXPECT_EQ(s.MP3SampleRate, c.shownRate);
            EXPECT_EQ(s.MP3BitRate, c.shownBitRate);
        } else {
            EXPECT_EQ(s.WAVSampleRate, c.shownRate);
            EXPECT_EQ(s.WAVBitsPerSample, c.shownBitRate);
        }
    }
}

// ---- The MP3 page's links ----

TEST(OptionsSheet, Mp3LinksOpenTheSearchAndTheEncodersPage) {
    // The fixture records the addresses that the links ask to open, so the test can read them
    // afterwards. They are expected in the order of the clicks, the stereo link first.
    SheetFixture f;
    COptMp3Page& page = f.Open().mp3Page();
    for (CHyperlinkCtrl* link : {&page.stereoLink(), &page.encoderLink()}) {
        EXPECT_TRUE(link->textUnderlined());
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    ASSERT_EQ(f.openedUrls.size(), 2u);
    EXPECT_EQ(f.openedUrls[0], "https://www.google.com/search?q=joint+stereo+vs+stereo");
    EXPECT_EQ(f.openedUrls[1], "https://lame.sourceforge.io/");
    EXPECT_EQ(page.stereoLink().text(), "Joint Stereo vs. Stereo");
    EXPECT_EQ(page.encoderLink().text(), "The program uses LAME MP3 encoder.");
}

// ---- The options command ----

TEST(OptionsSheet, EveryTabKeepsTheSheetsSizeAndItsButtonsStillInAFixedFrame) {
    SheetFixture f;
    COptSheet& sheet = f.Open();
    const QSize size = sheet.size();
    // pos() is relative to the parent widget, so the button's place is checked together with the
    // size of the sheet; the first tab on view gives the reference for both.
    const QPoint ok = sheet.buttons().button(QDialogButtonBox::Ok)->pos();
    for (int page = COptSheet::kPageCount - 1; page >= 0; --page) {
        f.ShowTab(page);
        EXPECT_EQ(sheet.size(), size) << page;
        EXPECT_EQ(sheet.buttons().button(QDialogButtonBox::Ok)->pos(), ok) << page;
    }
    EXPECT_FALSE(sheet.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(sheet.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(sheet.windowTitle(), "Options");
}

TEST(OptionsCommand, OkSavesTheOptionsAndEitherWayRemembersThePage) {
    SheetFixture f;
    // A setting from outside the options, changed in memory so that the last check can tell
    // whether saving the options writes more than its own group.
    f.settings.Folder = "/home/ann/added/";
    // The last argument says whether the sheet is closed with OK or cancelled, and the result
    // reports the same. This first run cancels: the change to "Custom" is dropped and no store
    // file appears, yet the page the user was on is remembered.
    EXPECT_FALSE(RunCommand(
        f,
        [](COptSheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), "Options");
            EXPECT_EQ(sheet.tabs().currentIndex(), COptSheet::kMp3Page);
            ChooseText(sheet.mp3Page().presetList(), "Custom");
            sheet.tabs().setCurrentIndex(COptSheet::kWavPage);
        },
        false));
    EXPECT_EQ(f.settings.LastOptionsPage, COptSheet::kWavPage);
    EXPECT_EQ(f.settings.AutoDestMP3EncodingParam, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(f.settings.StoreFile().string())));

    EXPECT_TRUE(RunCommand(
        f,
        [](COptSheet& sheet) {
            // The sheet must open on the WAV page, where the cancelled run ended.
            EXPECT_EQ(sheet.tabs().currentIndex(), COptSheet::kWavPage);
            sheet.tabs().setCurrentIndex(COptSheet::kOggPage);
            ChooseIndex(sheet.oggPage().presetList(), 3);
        },
        true));
    EXPECT_EQ(f.settings.LastOptionsPage, COptSheet::kOggPage);
    EXPECT_EQ(f.settings.OGGBitRate, 96000);
    // A second settings object loads the store file, so these checks see what was written to disk
    // and not what is still in memory.
    AppSettings stored(f.settings.StoreFile());
    stored.Load();
    EXPECT_EQ(stored.AutoDestOGGEncodingParam, 0);
    EXPECT_EQ(stored.OGGBitRate, 96000);
    EXPECT_EQ(stored.OGGSampleRate, 32000);
    // The options group only: the folder of the add-folder command is not written.
    EXPECT_EQ(stored.Folder, "");
}

}  // namespace
}  // namespace sonalto::ui
