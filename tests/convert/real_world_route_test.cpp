// Sources as today's tools write them: each converts to every target, and ffmpeg reads the target
// back at the source's length.
#include <gtest/gtest.h>

#include <cmath>

#include "convert/batch.h"
#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::ProbeFile;
using test::RecordingMonitor;
using test::ScopedFolder;

std::string RealWorld(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/realworld/" + name;
}

FormatCode FormatOfName(const std::string& name) {
    return name.ends_with(".ogg") ? FORMAT_OGG : name.ends_with(".mp3") ? FORMAT_MP3 : FORMAT_WAV;
}

TEST(RealWorldRoutes, EachSourceConvertsToEachTargetAtItsLength) {
    ASSERT_TRUE(test::RequireTool("ffprobe"));
    const struct {
        const char* file;
        double seconds;
    } sources[] = {
        {"ext_pcm24.wav", 0.1},      {"ext_pcm32.wav", 0.1},       {"ext_float32.wav", 0.1},
        {"ext_alaw_96000.wav", 0.1}, {"ext_mulaw_96000.wav", 0.1}, {"rate_96000.wav", 0.1},
        {"surround51.wav", 0.1},     {"surround51.ogg", 0.1},
    };
    const struct {
        FormatCode format;
        const char* extension;
    } targets[] = {{FORMAT_OGG, ".ogg"}, {FORMAT_MP3, ".mp3"}, {FORMAT_WAV, ".wav"}};
    AppSettings settings;  // automatic set-up for every target
    settings.ConvertAllPairs = 1;
    for (const auto& source : sources) {
        for (const int32_t downmix : {0, 1}) {
            settings.DownmixSurround = downmix;
            for (const auto& target : targets) {
                SCOPED_TRACE(std::string(source.file) + " -> " + target.extension +
                             (downmix ? ", mixed" : ""));
                ScopedFolder out;
                const std::string path = out / (std::string("t") + target.extension);
                RecordingMonitor monitor;
                ASSERT_TRUE(ConvertFile(FormatOfName(source.file), target.format, settings,
                                        RealWorld(source.file), path, monitor))
                    << (monitor.failures.empty() ? "" : monitor.failures[0]);
                const test::Probe probe = ProbeFile(path);
                EXPECT_EQ(probe.channels, 2);
                // MP3 frames and the encoder's delay round the length up by up to a few frames.
                EXPECT_NEAR(probe.duration, source.seconds,
                            target.format == FORMAT_MP3 ? 0.08 : 0.002);
            }
        }
    }
}

// A source that ends before the length its header states converts what it has, with a warning.
// OGG has no stated length (vorbisfile counts what the file holds), but a cut OGG lacks the page
// that ends its stream, and says so.
TEST(RealWorldRoutes, ASourceCutShortConvertsWithAWarning) {
    const struct {
        const char* file;
        FormatCode format;
        std::vector<std::string> warnings;
    } cases[] = {
        {"cut_wav.wav", FORMAT_WAV, {"source ends at 00:01 of 00:02"}},
        // Half the file's bytes: 0.87 s once the encoder's delay is trimmed, of the 2 s stated.
        {"cut_mp3.mp3", FORMAT_MP3, {"source ends at 00:00 of 00:02"}},
        {"cut_ogg.ogg", FORMAT_OGG, {"source ends at 00:00, before the end of its stream"}},
        {"plain_pcm16.wav", FORMAT_WAV, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScopedFolder out;
        AppSettings settings;
        RecordingMonitor monitor;
        EXPECT_TRUE(
            ConvertFile(c.format, FORMAT_OGG, settings, RealWorld(c.file), out / "t.ogg", monitor));
        EXPECT_EQ(monitor.warnings, c.warnings);
        EXPECT_EQ(monitor.failures, std::vector<std::string>{});
    }
    // The batch hands the warning on with the converted result.
    ScopedFolder out;
    AppSettings settings;
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = out.path();
    test::RecordingObserver observer;
    CancelFlag cancel;
    const std::vector<FileResult> results =
        RunBatch(settings, {BatchFile{0, RealWorld("cut_wav.wav"), FORMAT_WAV, 0, {}, {}}},
                 FORMAT_OGG, observer, cancel);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, FileOutcome::Converted);
    ASSERT_EQ(results[0].warnings.size(), 1u);
    EXPECT_EQ(EnglishText(results[0].warnings[0]), "source ends at 00:01 of 00:02");
}

// The progress runs to the length the file holds when its header does not state it: a FLAC
// stream from a pipe (counted), FLAC in Ogg by ffmpeg (its last page) and a WAV file written to a
// pipe (its data size a placeholder), each ending at its total.
TEST(RealWorldRoutes, ProgressRunsToTheLengthAHeaderDoesNotState) {
    const struct {
        const char* file;
        FormatCode format;
        uint64_t total;
    } cases[] = {
        {"streamed.flac", FORMAT_FLAC, 127890},
        {"ffmpeg_flac.oga", FORMAT_FLAC, 127890},
        {"pipe.wav", FORMAT_WAV, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScopedFolder out;
        AppSettings settings;
        RecordingMonitor monitor;
        ASSERT_TRUE(
            ConvertFile(c.format, FORMAT_WAV, settings, RealWorld(c.file), out / "t.wav", monitor));
        ASSERT_FALSE(monitor.reports.empty());
        EXPECT_EQ(monitor.reports.back(), std::make_pair(c.total, c.total));
        EXPECT_EQ(monitor.warnings, std::vector<std::string>{});
    }
    // A WAV file cut right after its header holds none of what it states: it fails, rather than
    // giving an empty target.
    ScopedFolder out;
    const std::vector<uint8_t> whole = test::ReadBytes(RealWorld("plain_pcm16.wav"));
    const std::string headerOnly =
        out.WriteBytes("header-only.wav", std::vector<uint8_t>(whole.begin(), whole.begin() + 44));
    RecordingMonitor monitor;
    EXPECT_FALSE(
        ConvertFile(FORMAT_WAV, FORMAT_OGG, AppSettings{}, headerOnly, out / "t.ogg", monitor));
    EXPECT_EQ(monitor.failures,
              std::vector<std::string>{"the source decodes to no audio of the 4410 samples it "
                                       "announces"});
}

}  // namespace
}  // namespace sonalto
