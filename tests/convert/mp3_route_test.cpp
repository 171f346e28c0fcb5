// MP3 sources through a whole conversion: every sample the reference decoders decode reaches the
// target, a stream that decodes to nothing fails, and a change of format is reported.
#include <gtest/gtest.h>

#include "base/file_queries.h"
#include "convert/routes.h"
#include "route_support.h"
#include "support/run_command.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::ScopedFolder;

std::string Mp3Fixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/mp3/" + name;
}

// Samples per channel of a 16-bit WAV target with the 44-byte header.
uint64_t WavSamples(const std::string& path, int channels) {
    const std::string bytes = test::ReadFile(path);
    return bytes.size() >= 44 ? (bytes.size() - 44) / (2 * channels) : 0;
}

TEST(Mp3Routes, TargetsHoldWhatMpg123Decodes) {
    ASSERT_TRUE(test::RequireTool("mpg123"));
    const struct {
        const char* file;
        int channels;
    } cases[] = {{"lame_info_gapless.mp3", 2},     {"vbr_xing.mp3", 2},  {"layer2_twolame.mp3", 2},
                 {"free_format.mp3", 2},           {"cut_frame.mp3", 2}, {"mpeg25_11025.mp3", 1},
                 {"large_id3v2_two_frames.mp3", 2}};
    AppSettings settings;  // automatic: the source's rate and channels
    settings.ConvertAllPairs = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScopedFolder out;
        RecordingMonitor monitor;
        ASSERT_TRUE(ConvertFile(FORMAT_MP3, FORMAT_WAV, settings, Mp3Fixture(c.file), out / "t.wav",
                                monitor))
            << (monitor.failures.empty() ? "" : monitor.failures[0]);
        EXPECT_EQ(monitor.warnings, std::vector<std::string>{});
        const auto reference =
            test::RunCommand("mpg123 -q -s " + test::ShellQuote(Mp3Fixture(c.file))).out;
        EXPECT_EQ(WavSamples(out / "t.wav", c.channels), reference.size() / (2 * c.channels));
    }
}

TEST(Mp3Routes, NothingDecodedFailsAndAFormatChangeWarns) {
    AppSettings settings;
    {
        ScopedFolder out;
        RecordingMonitor monitor;
        EXPECT_FALSE(ConvertFile(FORMAT_MP3, FORMAT_OGG, settings, Mp3Fixture("all_trimmed.mp3"),
                                 out / "t.ogg", monitor));
        EXPECT_EQ(monitor.failures, std::vector<std::string>{"the MP3 stream decodes to no audio"});
        EXPECT_FALSE(FileExists(out / "t.ogg"));
    }
    {
        ScopedFolder out;
        RecordingMonitor monitor;
        EXPECT_TRUE(ConvertFile(FORMAT_MP3, FORMAT_OGG, settings, Mp3Fixture("rate_switch.mp3"),
                                out / "t.ogg", monitor));
        EXPECT_EQ(monitor.warnings, std::vector<std::string>{
                                        "the stream changes from 44100 Hz to 48000 Hz at 00:00"});
    }
}

}  // namespace
}  // namespace sonalto
