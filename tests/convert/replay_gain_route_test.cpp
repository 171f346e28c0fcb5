#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/format_table.h"
#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::ScopedFolder;

// The ReplayGain fields of a file as mutagen reads them: "KEY=value", keys upper case, ID3v2
// TXXX frames under their description.
constexpr const char* kGainScript = R"(
import sys
import mutagen
f = mutagen.File(sys.argv[1])
if f is None or f.tags is None:
    sys.exit(0)
if hasattr(f.tags, "version"):
    items = [(frame.desc, t) for frame in f.tags.getall("TXXX") for t in frame.text]
else:
    items = list(f.tags)
for key, value in items:
    if key.upper().startswith("REPLAYGAIN_"):
        print(key.upper() + "=" + value)
)";

std::string Fixture() {
    return std::string(SONALTO_FIXTURES) + "/loudness/replaygain-tagged.flac";
}

// A FLAC file tagged -7.50 dB converted at a level of 200 % (+6.02 dB) and at 50 %: the OGG,
// MP3 and FLAC targets' gains move by exactly that, so a player applying them plays every target as
// loud as the source; "drop" leaves none.
TEST(ReplayGainRoute, LevelChangeMovesTheCarriedGains) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder out;
    const struct {
        int32_t option;
        int32_t percent;
        std::vector<std::string> lines;
    } cases[] = {
        {REPLAYGAIN_KEEP,
         200,
         {"REPLAYGAIN_TRACK_GAIN=-13.52 dB", "REPLAYGAIN_TRACK_PEAK=0.500000",
          "REPLAYGAIN_ALBUM_GAIN=-14.27 dB", "REPLAYGAIN_ALBUM_PEAK=1.000000",
          "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"}},
        {REPLAYGAIN_KEEP,
         50,
         {"REPLAYGAIN_TRACK_GAIN=-1.48 dB", "REPLAYGAIN_TRACK_PEAK=0.125000",
          "REPLAYGAIN_ALBUM_GAIN=-2.23 dB", "REPLAYGAIN_ALBUM_PEAK=0.350000",
          "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"}},
        {REPLAYGAIN_KEEP,
         100,
         {"REPLAYGAIN_TRACK_GAIN=-7.50 dB", "REPLAYGAIN_TRACK_PEAK=0.250000",
          "REPLAYGAIN_ALBUM_GAIN=-8.25 dB", "REPLAYGAIN_ALBUM_PEAK=0.700000",
          "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"}},
        {REPLAYGAIN_DROP, 200, {}},
    };
    RecordingMonitor monitor;
    int n = 0;
    for (const auto& c : cases) {
        for (const FormatCode target : {FORMAT_OGG, FORMAT_MP3, FORMAT_FLAC}) {
            AppSettings settings;
            settings.ReplayGainOpt = c.option;
            settings.AmplifyOGG = settings.AmplifyMP3 = settings.AmplifyFLAC = 1;
            settings.AmplifyOGGCoeff = settings.AmplifyMP3Coeff = settings.AmplifyFLACCoeff =
                c.percent;
            const std::string path =
                out / (std::to_string(++n) + std::string(FindFormat(target)->targetExtension));
            ASSERT_TRUE(ConvertFile(FORMAT_FLAC, target, settings, Fixture(), path, monitor));
            std::vector<std::string> lines = test::ScriptLines(out, kGainScript, path);
            std::sort(lines.begin(), lines.end());
            std::vector<std::string> expected = c.lines;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(lines, expected) << c.percent << "% to " << path;
        }
    }
}

}  // namespace
}  // namespace sonalto
