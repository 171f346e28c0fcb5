/*
 * Writes small settings files, loads each one into a record and compares the result of
 * SettingsFileWarnings with the expected texts. The check receives the file as well as the loaded
 * record, and the record must be loaded first, since a warning can quote the value in force.
 */
#include "settings/settings_file_check.h"

#include <gtest/gtest.h>

#include "settings/settings_test_support.h"

namespace sonalto {
namespace {

// Each problem of a hand-written settings file is named by its key; a sound file gives none.
TEST(SettingsFileWarnings, NameEachKeyThatCannotBeUsed) {
    struct Case {
        const char* text;
        std::vector<std::string> mentions;  // one per expected warning, in order
    };
    // The row with two bad values expects MP3BitRate first although the file has OGGBitRate first,
    // so the warnings do not follow the order of the lines. FirstRun gives no warning.
    const Case cases[] = {
        {"[Options]\nOGGBitRate=96000\nID3Tag.title=x\n", {"ID3Tag.title: unknown setting"}},
        {"[Options]\nOGGBitRate=96000\nFirstRun=0\n", {}},
        {"OGGBitRate=96000\n", {"has no [Options] group"}},
        {"[Option]\nOGGBitRate=96000\n", {"has no [Options] group"}},
        {"[Options]\nAmplifyOGGCoeff=5\n",
         {"AmplifyOGGCoeff=5: expected a whole number from 10 "
          "to 3000 (percent); in force: 10"}},
        {"[Options]\nOGGBitRate=96\nMP3BitRate=fast\n",
         {"MP3BitRate=fast: not a 32-bit whole number", "OGGBitRate=96: expected one of"}},
        {"[Options]\noggbitrate=96000\n",
         {"oggbitrate: unknown setting, ignored (the name is "
          "OGGBitRate)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::ScopedFolder dir;
        const auto file = dir / "options.ini";
        test::WriteFile(file, c.text);
        AppSettings loaded(file);
        loaded.Load();
        const std::vector<std::string> warnings = SettingsFileWarnings(file, loaded);
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(warnings.size(), c.mentions.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.mentions[i]), std::string::npos) << warnings[i];
        }
    }
}

}  // namespace
}  // namespace sonalto
