#include "tags/replay_gain_tags.h"

#include <gtest/gtest.h>

namespace sonalto {
namespace {

TEST(ReplayGainTags, GainAndPeakTextsParseBack) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"-7.50 dB", -7.5},     {"+2.31 dB", 2.31},   {" -0.5", -0.5},    {"3", 3.0},
        {"0.988553", 0.988553}, {"dB", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GainNumber(c.text), c.number) << c.text;
    EXPECT_EQ(GainText(-7.5), "-7.50 dB");
    EXPECT_EQ(GainText(2.314), "+2.31 dB");
    EXPECT_EQ(GainText(-0.001), "+0.00 dB");
    EXPECT_EQ(PeakText(0.5), "0.500000");
}

// +6.02 dB (a level of 200 %): each gain 6.02 dB lower, each peak doubled but kept at full
// scale, an unreadable value dropped, every other comment untouched; keys in any case.
TEST(ReplayGainTags, LevelChangeMovesEveryGainAndPeak) {
    VorbisComments comments{"TITLE=x",
                            "replaygain_track_gain=-7.50 dB",
                            "REPLAYGAIN_TRACK_PEAK=0.25",
                            "REPLAYGAIN_ALBUM_GAIN=-8.25 dB",
                            "REPLAYGAIN_ALBUM_PEAK=0.7",
                            "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB",
                            "REPLAYGAIN_ALBUM_GAIN=loud"};
    ShiftReplayGain(comments, 6.0);
    EXPECT_EQ(comments,
              (VorbisComments{"TITLE=x", "replaygain_track_gain=-13.50 dB",
                              "REPLAYGAIN_TRACK_PEAK=0.498816", "REPLAYGAIN_ALBUM_GAIN=-14.25 dB",
                              "REPLAYGAIN_ALBUM_PEAK=1.000000",
                              "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"}));

    FullTag tag;
    tag.Add("REPLAYGAIN_TRACK_GAIN", "+1.00 dB");
    tag.Add("REPLAYGAIN_TRACK_PEAK", "1.2");  // a true peak over full scale scales on
    tag.Add("REPLAYGAIN_ALBUM_GAIN", "?");
    ShiftReplayGain(tag, -6.0);
    EXPECT_EQ(tag.Text("REPLAYGAIN_TRACK_GAIN"), "+7.00 dB");
    EXPECT_EQ(tag.Text("REPLAYGAIN_TRACK_PEAK"), "0.601425");
    EXPECT_EQ(tag.fields.count("REPLAYGAIN_ALBUM_GAIN"), 0U);
}

TEST(ReplayGainTags, SetReplacesAndDropRemovesEveryField) {
    VorbisComments comments{"REPLAYGAIN_TRACK_GAIN=-1.00 dB", "ARTIST=a",
                            "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"};
    SetReplayGain(comments, ReplayGainValues{-3.456, 0.9, std::nullopt, std::nullopt});
    EXPECT_EQ(comments, (VorbisComments{"ARTIST=a", "REPLAYGAIN_TRACK_GAIN=-3.46 dB",
                                        "REPLAYGAIN_TRACK_PEAK=0.900000",
                                        "REPLAYGAIN_REFERENCE_LOUDNESS=-18.00 LUFS"}));
    DropReplayGain(comments);
    EXPECT_EQ(comments, VorbisComments{"ARTIST=a"});

    FullTag tag;
    tag.Add("REPLAYGAIN_ALBUM_PEAK", "0.5");
    SetReplayGain(tag, ReplayGainValues{1.0, 0.5, 2.0, 0.75});
    EXPECT_EQ(tag.Text("REPLAYGAIN_ALBUM_GAIN"), "+2.00 dB");
    EXPECT_EQ(tag.Values("REPLAYGAIN_ALBUM_PEAK"), std::vector<std::string>{"0.750000"});
    DropReplayGain(tag);
    EXPECT_TRUE(tag.Empty());
}

// Opus holds each gain as a whole number of 1/256 dB against -23 LUFS, 5 dB below ReplayGain's
// reference, and has no peak fields; an R128 gain reads back as the ReplayGain gain it stands
// for, unless the list already has that one.
TEST(ReplayGainTags, GainsAsR128AndBack) {
    const struct {
        VorbisComments given;
        VorbisComments asR128;
    } cases[] = {
        {{"TITLE=t", "REPLAYGAIN_TRACK_GAIN=-7.50 dB", "REPLAYGAIN_TRACK_PEAK=0.25",
          "replaygain_album_gain=+2.00 dB", "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"},
         {"TITLE=t", "R128_TRACK_GAIN=-3200", "R128_ALBUM_GAIN=-768"}},
        // The ReplayGain field replaces a stale R128 field of its kind; another kind stays.
        {{"R128_TRACK_GAIN=100", "R128_ALBUM_GAIN=-5", "REPLAYGAIN_TRACK_GAIN=+5.00 dB"},
         {"R128_ALBUM_GAIN=-5", "R128_TRACK_GAIN=0"}},
        // Out of the field's 16 bits, and not a number.
        {{"REPLAYGAIN_TRACK_GAIN=+200 dB", "REPLAYGAIN_ALBUM_GAIN=loud"},
         {"R128_TRACK_GAIN=32767"}},
    };
    for (const auto& c : cases) {
        VorbisComments comments = c.given;
        ReplayGainAsR128(comments);
        EXPECT_EQ(comments, c.asR128);
    }

    VorbisComments opus{"R128_TRACK_GAIN=-3200", "R128_ALBUM_GAIN=x", "ARTIST=a"};
    R128AsReplayGain(opus);
    EXPECT_EQ(opus, (VorbisComments{"REPLAYGAIN_TRACK_GAIN=-7.50 dB", "ARTIST=a"}));
    VorbisComments both{"REPLAYGAIN_TRACK_GAIN=-1.00 dB", "R128_TRACK_GAIN=-3200"};
    R128AsReplayGain(both);
    EXPECT_EQ(both, VorbisComments{"REPLAYGAIN_TRACK_GAIN=-1.00 dB"});
}

}  // namespace
}  // namespace sonalto
