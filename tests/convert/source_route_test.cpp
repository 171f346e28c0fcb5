// The sources read only (FLAC, Opus, AIFF, Wave64, Ogg audio) and RF64 WAV files, converted to
// each target: the target keeps the length ffmpeg decodes from the source, lossless routes to WAV
// keep every sample, and the tags of FLAC and Opus files travel like an OGG file's.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "base/format_table.h"
#include "convert/routes.h"
#include "filelist/file_probe.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

// The formats a batch converts to, from the format table.
std::vector<FormatCode> TargetFormats() {
    std::vector<FormatCode> targets;
    for (const FormatInfo& format : Formats()) {
        if (format.target) targets.push_back(format.code);
    }
    return targets;
}

std::string Source(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/sources/" + name;
}

// Frames per channel ffmpeg decodes from a file (at its own rate).
long FfmpegFrames(const std::string& path, int channels) {
    const auto decoded = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(path) +
                                    " -f s16le -ac " + std::to_string(channels) + " -");
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    return long(decoded.out.size()) / (2 * channels);
}

// ffprobe's view of a target; an MP3 stream of a tenth of a second is too short for its format
// guess, so the format is named.
test::Probe ProbeTarget(const std::string& path, FormatCode target) {
    const auto ffprobe =
        RunCommand(std::string("ffprobe -v error ") + (target == FORMAT_MP3 ? "-f mp3 " : "") +
                   "-select_streams a:0 -show_entries stream=sample_rate,channels,duration "
                   "-of default=noprint_wrappers=1 " +
                   ShellQuote(path));
    test::Probe probe;
    std::istringstream lines(ffprobe.out);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "sample_rate") probe.sampleRate = std::atoi(value.c_str());
        if (key == "channels") probe.channels = std::atoi(value.c_str());
        if (key == "duration") probe.duration = std::atof(value.c_str());
    }
    return probe;
}

struct SourceCase {
    const char* file;
    FormatCode format;  // what the probe makes of it
    int rate;
    int channels;          // delivered: 1 or 2
    const char* lossless;  // the raw samples a WAV target must hold, or nullptr
};

const SourceCase kSources[] = {
    {"tagged16_stereo.flac", FORMAT_FLAC, 44100, 2, "stereo16.s16"},
    {"mono24_48000.flac", FORMAT_FLAC, 48000, 1, nullptr},  // wide: wide_samples_test.cpp
    {"surround51.flac", FORMAT_FLAC, 48000, 2, nullptr},
    {"flac_in_ogg.oga", FORMAT_FLAC, 44100, 2, "stereo16.s16"},
    {"opus_in_ogg.oga", FORMAT_OPUS, 48000, 1, nullptr},
    {"vorbis_in_ogg.oga", FORMAT_OGG, 44100, 2, nullptr},
    {"mono_24k.opus", FORMAT_OPUS, 48000, 1, nullptr},
    {"gain_minus6db.opus", FORMAT_OPUS, 48000, 2, nullptr},
    {"stereo16.aiff", FORMAT_AIFF, 44100, 2, "stereo16.s16"},
    {"mono24.aifc", FORMAT_AIFF, 48000, 1, nullptr},
    {"float32.aifc", FORMAT_AIFF, 48000, 1, nullptr},
    {"stereo16.w64", FORMAT_W64, 44100, 2, "stereo16.s16"},
    {"stereo16_rf64.wav", FORMAT_WAV, 44100, 2, "stereo16.s16"},
};

TEST(SourceRoutes, EverySourceConvertsToEveryTargetAtItsLength) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    ASSERT_TRUE(test::RequireTool("ffprobe"));
    for (const SourceCase& c : kSources) {
        SCOPED_TRACE(c.file);
        const auto entry = ProbeAudioFile(Source(c.file));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->format, c.format);
        EXPECT_EQ(int(entry->sampleRate), c.rate);
        // ffmpeg's own Vorbis decoder trims the start of a stream differently; the container's
        // length is the reference there.
        const long reference = c.format == FORMAT_OGG
                                   ? std::lround(test::ProbeFile(Source(c.file)).duration * c.rate)
                                   : FfmpegFrames(Source(c.file), c.channels);
        EXPECT_EQ(long(entry->totalSamples), reference);
        for (FormatCode target : TargetFormats()) {
            SCOPED_TRACE(target);
            AppSettings settings;  // "Auto": the target follows the source
            ScopedFolder out;
            const std::string path = out / (target == FORMAT_OGG    ? "t.ogg"
                                            : target == FORMAT_MP3  ? "t.mp3"
                                            : target == FORMAT_OPUS ? "t.opus"
                                                                    : "t.wav");
            RecordingMonitor monitor;
            ASSERT_TRUE(ConvertFile(c.format, target, settings, Source(c.file), path, monitor))
                << (monitor.failures.empty() ? "" : monitor.failures[0]);
            EXPECT_TRUE(monitor.warnings.empty()) << monitor.warnings[0];
            if (target == FORMAT_WAV) {
                const test::WavFile wav = test::ReadWav(path);
                EXPECT_EQ(wav.sampleRate, c.rate);
                EXPECT_EQ(wav.channels, c.channels);
                EXPECT_EQ(wav.frames(), reference);
                if (c.lossless) {
                    EXPECT_EQ(wav.data, test::ReadFile(Source(c.lossless)));
                }
                continue;
            }
            if (target == FORMAT_OPUS) {
                // Always 48 kHz, gapless: the source's length there, rounded up.
                EXPECT_EQ(ProbeTarget(path, target).sampleRate, 48000);
                EXPECT_EQ(ProbeTarget(path, target).channels, c.channels);
                EXPECT_EQ(FfmpegFrames(path, c.channels),
                          (reference * 48000 + c.rate - 1) / c.rate);
                continue;
            }
            const test::Probe probe = ProbeTarget(path, target);
            EXPECT_EQ(probe.sampleRate, c.rate);
            EXPECT_EQ(probe.channels, c.channels);
            const double seconds = double(reference) / c.rate;
            if (target == FORMAT_OGG) {
                EXPECT_NEAR(probe.duration, seconds, 0.0005);
            } else {
                // MP3 frames and the encoder's delay round the length up by up to a few frames.
                EXPECT_NEAR(probe.duration, seconds, 0.08);
            }
        }
    }
}

// A source the WAV and MP3 pair rule does not name always converts.
TEST(SourceRoutes, PairRuleLeavesTheNewSourcesAlone) {
    AppSettings settings;
    settings.ConvertAllPairs = 0;
    for (FormatCode source : {FORMAT_FLAC, FORMAT_OPUS, FORMAT_AIFF, FORMAT_W64}) {
        for (FormatCode target : TargetFormats()) {
            RouteFunction route;
            EXPECT_EQ(PickRoute(DefaultRoutes(), settings, source, target, route),
                      RouteChoice::Route)
                << source << " to " << target;
        }
        // FLAC is a target too, and every source converts to it.
        RouteFunction back;
        EXPECT_EQ(PickRoute(DefaultRoutes(), settings, FORMAT_OGG, source, back),
                  IsTargetFormat(source) ? RouteChoice::Route : RouteChoice::Unknown);
    }
    RouteFunction skipped;
    EXPECT_EQ(PickRoute(DefaultRoutes(), settings, FORMAT_WAV, FORMAT_MP3, skipped),
              RouteChoice::Skipped);
}

// The tags as mutagen reads them back: Vorbis comments as KEY=value, ID3v2 frames as ID=text,
// pictures as their MIME type and size.
constexpr const char* kTagLinesScript = R"(
import base64, sys
import mutagen
from mutagen.flac import Picture
f = mutagen.File(sys.argv[1])
lines = []
if hasattr(f.tags, "version"):
    for frame in f.tags.values():
        if frame.FrameID == "APIC":
            lines.append("APIC=%s %d" % (frame.mime, len(frame.data)))
        elif frame.FrameID in ("TIT2", "TPE1", "TALB", "TDRC", "TCON", "TRCK", "TPE2", "TPOS"):
            lines.append(frame.FrameID + "=" + " | ".join(str(t) for t in frame.text))
else:
    for key, value in f.tags:
        if key.upper() == "METADATA_BLOCK_PICTURE":
            p = Picture(base64.b64decode(value))
            value = "%s %d" % (p.mime, len(p.data))
        lines.append(key.upper() + "=" + value)
print("\n".join(sorted(lines)))
)";

std::vector<std::string> TagLines(const ScopedFolder& dir, const std::string& path) {
    return test::ScriptLines(dir, kTagLinesScript, path);
}

TEST(SourceRoutes, FlacAndOpusTagsTravelLikeAnOggFilesTags) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    const std::string png = "image/png 83";
    const struct {
        const char* file;
        FormatCode format;
        FormatCode target;
        std::vector<std::string> expected;
    } cases[] = {
        // To OGG every comment goes, the picture block as a METADATA_BLOCK_PICTURE comment.
        {"tagged16_stereo.flac",
         FORMAT_FLAC,
         FORMAT_OGG,
         {"ALBUM=Flac Album", "ALBUMARTIST=Flac Band", "ARTIST=Flac Artist", "COMMENT=Flac comment",
          "DATE=2004", "DISCNUMBER=2", "GENRE=Ambient", "METADATA_BLOCK_PICTURE=" + png,
          "TITLE=Flac Title", "TITLE=Zweiter Titel", "TRACKNUMBER=5/9"}},
        // To MP3 the texts (every value of a repeated key), the album artist, disc and cover.
        {"tagged16_stereo.flac",
         FORMAT_FLAC,
         FORMAT_MP3,
         {"APIC=" + png, "TALB=Flac Album", "TCON=Ambient", "TDRC=2004",
          "TIT2=Flac Title | Zweiter Titel", "TPE1=Flac Artist", "TPE2=Flac Band", "TPOS=2",
          "TRCK=5/9"}},
        {"tagged_96k.opus",
         FORMAT_OPUS,
         FORMAT_MP3,
         {"APIC=" + png, "TALB=Opus Album", "TCON=Electronic", "TDRC=2019", "TIT2=Opus Title",
          "TPE1=Opus Artist", "TRCK=2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " to " + std::to_string(c.target));
        ScopedFolder out;
        AppSettings settings;  // OGGID3TagOpt and ID3TagOpt 1: the source's tags
        settings.OGGID3TagOpt = TAG_FROM_SOURCE;
        settings.ID3TagOpt = TAG_FROM_SOURCE;
        RecordingMonitor monitor;
        const std::string target = out / (c.target == FORMAT_OGG ? "t.ogg" : "t.mp3");
        ASSERT_TRUE(ConvertFile(c.format, c.target, settings, Source(c.file), target, monitor));
        EXPECT_EQ(TagLines(out, target), c.expected);
    }
    // Opus to OGG: every comment, the encoder's own included.
    ScopedFolder out;
    AppSettings settings;
    settings.OGGID3TagOpt = TAG_FROM_SOURCE;
    RecordingMonitor monitor;
    ASSERT_TRUE(ConvertFile(FORMAT_OPUS, FORMAT_OGG, settings, Source("tagged_96k.opus"),
                            out / "t.ogg", monitor));
    const std::vector<std::string> lines = TagLines(out, out / "t.ogg");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "METADATA_BLOCK_PICTURE=" + png), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ENCODER=opusenc from opus-tools 0.2"),
              lines.end());
}

// A FLAC file whose audio does not match its MD5 signature converts, with a warning that names
// the damage.
TEST(SourceRoutes, FlacMd5MismatchConvertsWithAWarning) {
    ScopedFolder out;
    std::vector<uint8_t> bytes = test::ReadBytes(Source("mono24_48000.flac"));
    bytes[8 + 18] ^= 1;  // the first byte of the STREAMINFO MD5
    test::WriteBytes(out / "damaged.flac", bytes);
    AppSettings settings;
    RecordingMonitor monitor;
    ASSERT_TRUE(ConvertFile(FORMAT_FLAC, FORMAT_WAV, settings, out / "damaged.flac", out / "t.wav",
                            monitor));
    ASSERT_EQ(monitor.warnings.size(), 1u);
    EXPECT_EQ(monitor.warnings[0],
              "damaged FLAC audio: the decoded audio does not match the file's MD5 signature");
    const auto reference = RunCommand(
        "flac -s -d -c --force-raw-format --endian=little "
        "--sign=signed " +
        ShellQuote(Source("mono24_48000.flac")));
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    EXPECT_EQ(test::ReadWav(out / "t.wav").data, reference.out);
}

}  // namespace
}  // namespace sonalto
