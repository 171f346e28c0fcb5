#include "settings/set_stored_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/settings_test_support.h"

namespace sonalto {
namespace {

TEST(SetStoredValue, SetsTheNamedValueWithTheLoadCorrections) {
    struct Case {
        const char* name;
        std::string value;
        std::function<void(const AppSettings&)> check;
    };
    const Case cases[] = {
        {"MP3BitRate", "320", [](const AppSettings& s) { EXPECT_EQ(s.MP3BitRate, 320); }},
        {"OGGBitRate", "-5", [](const AppSettings& s) { EXPECT_EQ(s.OGGBitRate, -5); }},
        {"ConvertAllPairs", "1", [](const AppSettings& s) { EXPECT_EQ(s.ConvertAllPairs, 1); }},
        {"AmplifyOGGCoeff", "5", [](const AppSettings& s) { EXPECT_EQ(s.AmplifyOGGCoeff, 10); }},
        {"AmplifyWAVCoeff", "5000",
         [](const AppSettings& s) { EXPECT_EQ(s.AmplifyWAVCoeff, 3000); }},
        {"MP3ChannelMode", "2", [](const AppSettings& s) { EXPECT_EQ(s.MP3ChannelMode, 1); }},
        {"OGGChannels", "6", [](const AppSettings& s) { EXPECT_EQ(s.OGGChannels, 2); }},
        {"DestSpecifiedFolder", "/srv/out put",
         [](const AppSettings& s) { EXPECT_EQ(s.DestSpecifiedFolder, "/srv/out put"); }},
        {"Folder", std::string(259, 'f'),
         [](const AppSettings& s) { EXPECT_EQ(s.Folder.size(), 259u); }},
        {"ID3Tag.title", std::string(31, 'T'),
         [](const AppSettings& s) {
             EXPECT_EQ(FieldText(s.ID3Tag.title), std::string(31, 'T'));
             EXPECT_EQ(s.ID3Tag.useFileNameAsTitle, 0);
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
        {"ID3Tag.track", "7",
         [](const AppSettings& s) {
             EXPECT_EQ(s.ID3Tag.track, 7);
             EXPECT_EQ(s.ID3Tag.hasTrack, 1);
             EXPECT_EQ(s.OGGID3Tag.hasTrack, 0) << "the other tag is untouched";
         }},
        {"ID3Tag.hasTrack", "1", [](const AppSettings& s) { EXPECT_EQ(s.ID3Tag.hasTrack, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        AppSettings settings;
        std::string error;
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
    const Case cases[] = {
        {"Bogus", "1", "unknown setting \"Bogus\""},
        {"mp3bitrate", "1", "unknown setting \"mp3bitrate\""},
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
        {"ID3Tag.track", "0", "bad value \"0\" for ID3Tag.track"},
        {"ID3Tag.track", "256", "bad value \"256\" for ID3Tag.track"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        const auto before = test::StoredState(settings);
        std::string error;
        EXPECT_FALSE(SetStoredValue(settings, c.name, c.value, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(test::StoredState(settings), before) << "a refused value changes nothing";
    }
    AppSettings settings;
    EXPECT_FALSE(SetStoredValue(settings, "Bogus", "1", nullptr));
}

TEST(SetStoredValue, GivesTheSameRecordAsLoadingTheSameText) {
    test::ScopedFolder dir;
    const std::pair<const char*, const char*> values[] = {
        {"AmplifyMP3Coeff", "4000"}, {"MP3ChannelMode", "7"}, {"WAVChannelNum", "0"},
        {"TargetExistsOpt", "22"},   {"Folder", "/x/y"},
    };
    std::string text = "[Options]\n";
    AppSettings set;
    for (const auto& [name, value] : values) {
        text += std::string(name) + "=" + value + "\n";
        ASSERT_TRUE(SetStoredValue(set, name, value, nullptr)) << name;
    }
    test::WriteFile(dir / "settings.conf", text);
    AppSettings loaded(dir / "settings.conf");
    loaded.Load();
    EXPECT_EQ(test::StoredState(set), test::StoredState(loaded));
}

}  // namespace
}  // namespace sonalto
