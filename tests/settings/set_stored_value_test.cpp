/*
 * Drives SetStoredValue with tables of setting names and texts. In the first two tests each row
 * gets a default AppSettings of its own, so no row depends on an earlier one. Accepted rows carry
 * a callback that inspects the changed field. Refused rows must return false, put a given fragment
 * in the error text and leave test::StoredState as it was before the call. The last test applies
 * the same pairs to two records in opposite orders and compares the results.
 */
#include "settings/set_stored_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/settings_test_support.h"

namespace sonalto {
namespace {

// Exactly the named field changes, names in any letter case.
TEST(SetStoredValue, SetsExactlyTheNamedValue) {
    struct Case {
        const char* name;
        std::string value;
        std::function<void(const AppSettings&)> check;
    };
    // Several rows sit at the edge of a range whose far side the next test refuses: a title of 31
    // characters against 32, genre 147 against 148, AmplifyOGGCoeff 10 against 5. Units follow the
    // field: MP3BitRate takes 320 for kbit/s, OGGBitRate 96000 for bit/s. The Folder row is 1 +
    // 255 + 1 + 255 = 512 characters long.
    const Case cases[] = {
        {"MP3BitRate", "320", [](const AppSettings& s) { EXPECT_EQ(s.MP3BitRate, 320); }},
        {"oggbitrate", "96000", [](const AppSettings& s) { EXPECT_EQ(s.OGGBitRate, 96000); }},
        {"ConvertAllPairs", "1", [](const AppSettings& s) { EXPECT_EQ(s.ConvertAllPairs, 1); }},
        {"AmplifyOGGCoeff", "10", [](const AppSettings& s) { EXPECT_EQ(s.AmplifyOGGCoeff, 10); }},
        {"AMPLIFYWAVCOEFF", "3000",
         [](const AppSettings& s) { EXPECT_EQ(s.AmplifyWAVCoeff, 3000); }},
        {"MP3ChannelMode", "3", [](const AppSettings& s) { EXPECT_EQ(s.MP3ChannelMode, 3); }},
        {"OGGChannels", "1", [](const AppSettings& s) { EXPECT_EQ(s.OGGChannels, 1); }},
        {"OGGQuality", "-1", [](const AppSettings& s) { EXPECT_EQ(s.OGGQuality, -1); }},
        {"MP3VbrQuality", "9", [](const AppSettings& s) { EXPECT_EQ(s.MP3VbrQuality, 9); }},
        {"MP3VbrMode", "1", [](const AppSettings& s) { EXPECT_EQ(s.MP3VbrMode, 1); }},
        {"DestSpecifiedFolder", "/srv/out put",
         [](const AppSettings& s) { EXPECT_EQ(s.DestSpecifiedFolder, "/srv/out put"); }},
        {"Folder", "/" + std::string(255, 'f') + "/" + std::string(255, 'f'),
         [](const AppSettings& s) { EXPECT_EQ(s.Folder.size(), 512u); }},
        {"ID3Tag.title", std::string(31, 'T'),
         [](const AppSettings& s) {
             EXPECT_EQ(FieldText(s.ID3Tag.title), std::string(31, 'T'));
             // The flag stays at its default of 1 when a title is set; the next row clears it by
             // its own name.
             EXPECT_EQ(s.ID3Tag.useFileNameAsTitle, 1) << "the title alone changes";
         }},
        {"ID3Tag.useFileNameAsTitle", "0",
         [](const AppSettings& s) { EXPECT_EQ(s.ID3Tag.useFileNameAsTitle, 0); }},
        {"ID3Tag.artist", "Ånn",
         [](const AppSettings& s) { EXPECT_EQ(FieldText(s.ID3Tag.artist), "Ånn"); }},
        {"ID3Tag.album", "",
         [](const AppSettings& s) { EXPECT_EQ(FieldText(s.ID3Tag.album), ""); }},
        {"ID3Tag.year", "1999",
         [](const AppSettings& s) { EXPECT_EQ(FieldText(s.ID3Tag.year), "1999"); }},
        {"ID3Tag.comment", "ok",
         [](const AppSettings& s) { EXPECT_EQ(FieldText(s.ID3Tag.comment), "ok"); }},
        {"OGGID3Tag.genre", "147", [](const AppSettings& s) { EXPECT_EQ(s.OGGID3Tag.genre, 147); }},
        {"OGGID3Tag.genre", "255", [](const AppSettings& s) { EXPECT_EQ(s.OGGID3Tag.genre, 255); }},
        {"id3tag.TRACK", "7",
         [](const AppSettings& s) {
             EXPECT_EQ(s.ID3Tag.track, 7);
             EXPECT_EQ(s.ID3Tag.hasTrack, 0) << "the track alone changes";
             EXPECT_EQ(s.OGGID3Tag.track, 0) << "the other tag is untouched";
         }},
        {"ID3Tag.track", "0", [](const AppSettings& s) { EXPECT_EQ(s.ID3Tag.track, 0); }},
        {"ID3Tag.hasTrack", "1", [](const AppSettings& s) { EXPECT_EQ(s.ID3Tag.hasTrack, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        AppSettings settings;
        std::string error;
        // ASSERT ends the test at the first refused row, because its check would otherwise read a
        // record that was never changed; the refusal text goes into the failure message.
        ASSERT_TRUE(SetStoredValue(settings, c.name, c.value, &error)) << error;
        c.check(settings);
    }
}

TEST(SetStoredValue, RefusesUnknownNamesAndBadValuesNamingThem) {
    struct Case {
        const char* name;
        std::string value;
        const char* mentions;
    };
    // MP3BitRate 100 is tried twice, to pin both the start and the end of the listed rates.
    // 2147483648 is one above the largest int32_t. The artist text is built with an explicit
    // length of 3, as a plain literal would end at the zero byte and arrive as "a".
    // LastOptionsPage and FirstRun are refused as unknown names, so neither can be set this way.
    const Case cases[] = {
        {"Bogus", "1", "unknown setting \"Bogus\""},
        {"mp3bitrate", "100", "expected one of 8, 16, 24"},
        {"LastOptionsPage", "1", "unknown setting \"LastOptionsPage\""},
        {"FirstRun", "0", "unknown setting \"FirstRun\""},
        {"ID3Tag.bogus", "1", "unknown setting \"ID3Tag.bogus\""},
        {"MP3BitRate.title", "1", "unknown setting \"MP3BitRate.title\""},
        {"MP3BitRate", "fast", "bad value \"fast\" for MP3BitRate"},
        {"MP3BitRate", "", "bad value \"\" for MP3BitRate"},
        {"MP3BitRate", " 128", "bad value \" 128\" for MP3BitRate"},
        {"AmplifyMP3", "2147483648", "bad value \"2147483648\" for AmplifyMP3"},
        {"DestSpecifiedFolder", std::string(260, 'd'), "for DestSpecifiedFolder"},
        {"ID3Tag", "x", "bad value \"x\" for ID3Tag"},
        {"ID3Tag.title", std::string(32, 'T'), "for ID3Tag.title"},
        {"ID3Tag.year", "12345678", "for ID3Tag.year"},
        {"ID3Tag.artist", std::string("a\0b", 3), "for ID3Tag.artist"},
        {"OGGID3Tag.genre", "148", "bad value \"148\" for OGGID3Tag.genre"},
        {"OGGID3Tag.genre", "-1", "bad value \"-1\" for OGGID3Tag.genre"},
        {"ID3Tag.track", "256", "bad value \"256\" for ID3Tag.track"},
        // Values the load would correct are refused, naming what is allowed.
        {"AmplifyOGGCoeff", "5", "from 10 to 3000 (percent)"},
        {"OGGChannels", "6", "expected 1 or 2"},
        {"WAVBitsPerSample", "20", "or -32 (32-bit float)"},
        {"MP3ChannelMode", "2", "0 (stereo), 1 (joint stereo) or 3 (mono)"},
        {"MP3BitRate", "100", "or 320 (kbit/s)"},
        {"OGGBitRate", "96", "96 kbit/s is 96000"},
        {"TargetExistsOpt", "44", "11 (rename), 22 (overwrite) or 33 (skip)"},
        {"ConvertAllPairs", "2", "expected 0 or 1"},
        {"OGGQuality", "11", "from -1 to 10"},
        {"OGGQuality", "2.5", "bad value \"2.5\" for OGGQuality"},
        {"MP3VbrQuality", "-1", "from 0 to 9"},
        {"OGGQualityMode", "2", "expected 0 or 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        // Taken from the same record the call gets, so a field altered before the refusal would
        // show up in the comparison below.
        const auto before = test::StoredState(settings);
        std::string error;
        EXPECT_FALSE(SetStoredValue(settings, c.name, c.value, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(test::StoredState(settings), before) << "a refused value changes nothing";
    }
    // The error pointer may be null: the refusal is then reported by the return value alone.
    AppSettings settings;
    EXPECT_FALSE(SetStoredValue(settings, "Bogus", "1", nullptr));
}

// The order of two --set options never matters: neither changes the other's field.
TEST(SetStoredValue, OrderOfTwoValuesDoesNotMatter) {
    // Each flag is listed before the value it belongs to. If setting the title cleared
    // useFileNameAsTitle, forward would end with 0 and backward, which sets the flag last, with 1;
    // a track that switched hasTrack on would likewise give 1 and 0.
    const std::pair<const char*, const char*> values[] = {
        {"OGGID3Tag.useFileNameAsTitle", "1"},
        {"OGGID3Tag.title", "x"},
        {"OGGID3Tag.hasTrack", "0"},
        {"OGGID3Tag.track", "4"},
    };
    AppSettings forward;
    AppSettings backward;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ASSERT_TRUE(SetStoredValue(forward, values[i].first, values[i].second, nullptr));
        const auto& [name, value] = values[std::size(values) - 1 - i];
        ASSERT_TRUE(SetStoredValue(backward, name, value, nullptr));
    }
    EXPECT_EQ(test::StoredState(forward), test::StoredState(backward));
    // Equal records alone would not show that the flags hold what was asked for, so both are
    // checked by value.
    EXPECT_EQ(forward.OGGID3Tag.useFileNameAsTitle, 1);
    EXPECT_EQ(forward.OGGID3Tag.hasTrack, 0);
}

}  // namespace
}  // namespace sonalto
