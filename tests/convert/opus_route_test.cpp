// Opus targets: gapless at any source rate, every field and picture as OpusTags, ReplayGain as
// R128 gains, and the encoder settings in the stream, as the reference tools read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

std::string FixtureAt(const std::string& folder, const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/" + folder + "/" + name;
}

// A tone of exactly `samples` samples per channel at `rate`, as sox writes it.
std::string WriteTone(const ScopedFolder& dir, int rate, int channels, long samples) {
    const std::string path =
        dir / ("tone_" + std::to_string(rate) + "_" + std::to_string(channels) + "_" +
               std::to_string(samples) + ".wav");
    const auto made = RunCommand("sox -r " + std::to_string(rate) + " -n -c " +
                                 std::to_string(channels) + " -b 16 " + ShellQuote(path) +
                                 " synth " + std::to_string(samples) + "s sine 440 vol 0.5");
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return path;
}

// Samples per channel of what ffmpeg and opusdec decode, at 48 kHz, and of what opusdec gives
// at the rate the header records.
struct Decoded {
    long ffmpeg = 0;
    long opusdec48 = 0;
    long opusdecOriginal = 0;
    int originalRate = 0;
};

Decoded DecodeAll(const ScopedFolder& dir, const std::string& path, int channels) {
    Decoded decoded;
    const std::string pcm =
        RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -ar 48000 -f s16le -").out;
    decoded.ffmpeg = static_cast<long>(pcm.size()) / (2 * channels);
    const std::string at48 = dir / "decoded48.wav";
    const std::string original = dir / "decoded.wav";
    EXPECT_EQ(
        RunCommand("opusdec --quiet --rate 48000 " + ShellQuote(path) + " " + ShellQuote(at48))
            .exitCode,
        0);
    EXPECT_EQ(
        RunCommand("opusdec --quiet " + ShellQuote(path) + " " + ShellQuote(original)).exitCode, 0);
    decoded.opusdec48 = test::ReadWav(at48).frames();
    const test::WavFile back = test::ReadWav(original);
    decoded.opusdecOriginal = back.frames();
    decoded.originalRate = back.sampleRate;
    return decoded;
}

// Whatever the source's rate and length, the target decodes to exactly its length at 48 kHz
// (rounded up to a whole sample), and opusdec gives back the source's own samples count at the
// rate the header records: the pre-skip and the end trim are exact.
TEST(OpusRoute, TargetsAreGaplessAtEverySourceRate) {
    ASSERT_TRUE(test::RequireTool("sox"));
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    ASSERT_TRUE(test::RequireTool("opusdec"));
    const struct {
        int rate;
        int channels;
        long samples;
    } cases[] = {
        {44100, 2, 147017}, {44100, 1, 44100}, {48000, 2, 147017}, {48000, 1, 1},
        {22050, 2, 1153},   {96000, 2, 96001}, {8000, 1, 7999},
    };
    ScopedFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                     std::to_string(c.samples) + " samples");
        const std::string source = WriteTone(dir, c.rate, c.channels, c.samples);
        const std::string target = source.substr(0, source.size() - 4) + ".opus";
        AppSettings settings;
        settings.VerifyTargets = VERIFY_ALL;  // our own check agrees
        RecordingMonitor monitor;
        ASSERT_TRUE(ConvertFile(FORMAT_WAV, FORMAT_OPUS, settings, source, target, monitor))
            << (monitor.failures.empty() ? "" : monitor.failures.back());
        const long at48 = (c.samples * 48000 + c.rate - 1) / c.rate;
        const Decoded decoded = DecodeAll(dir, target, c.channels);
        EXPECT_EQ(decoded.ffmpeg, at48);
        EXPECT_EQ(decoded.opusdec48, at48);
        EXPECT_EQ(decoded.originalRate, c.rate);
        // Back at the source's rate opusdec rounds the 48 kHz count once more.
        EXPECT_GE(decoded.opusdecOriginal, c.samples);
        EXPECT_LE(decoded.opusdecOriginal, c.samples + 1);
        EXPECT_EQ(test::ProbeFile(target).sampleRate, 48000);
        EXPECT_EQ(test::ProbeFile(target).channels, c.channels);
    }
}

// At the same bit rate the target is the stream the reference encoder makes of the same file:
// both decode to the very same samples (the files differ in their serial numbers and comments).
TEST(OpusRoute, TheStreamIsTheReferenceEncodersAtTheSameBitRate) {
    ASSERT_TRUE(test::RequireTool("sox"));
    ASSERT_TRUE(test::RequireTool("opusenc"));
    ASSERT_TRUE(test::RequireTool("opusdec"));
    ScopedFolder dir;
    // A tone that fades out, where the encoder must know the source's sample width.
    const std::string source = dir / "fading.wav";
    ASSERT_EQ(RunCommand("sox -n -r 44100 -c 2 -b 16 " + ShellQuote(source) +
                         " synth 3 sine 440 fade 0 3 3")
                  .exitCode,
              0);
    for (const int kbps : {32, 96}) {
        SCOPED_TRACE(kbps);
        AppSettings settings;
        settings.AutoDestOpusEncodingParam = 0;
        settings.OpusBitRate = kbps;
        RecordingMonitor monitor;
        const std::string ours = dir / ("ours" + std::to_string(kbps) + ".opus");
        ASSERT_TRUE(ConvertFile(FORMAT_WAV, FORMAT_OPUS, settings, source, ours, monitor));
        const std::string reference = dir / "reference.opus";
        ASSERT_EQ(RunCommand("opusenc --quiet --bitrate " + std::to_string(kbps) + " " +
                             ShellQuote(source) + " " + ShellQuote(reference))
                      .exitCode,
                  0);
        const auto decode = [&](const std::string& path, const std::string& wav) {
            EXPECT_EQ(RunCommand("opusdec --quiet --no-dither " + ShellQuote(path) + " " +
                                 ShellQuote(dir / wav))
                          .exitCode,
                      0);
            return test::ReadFile(dir / wav);
        };
        const std::string decoded = decode(ours, "ours.wav");
        EXPECT_GT(decoded.size(), 44U);
        EXPECT_TRUE(decoded == decode(reference, "reference.wav"));
    }
}

// The comments of a file as mutagen reads them, a picture as its MIME type, type, description
// and the SHA-1 of its data, sorted.
constexpr const char* kCommentsScript = R"(
import base64, hashlib, sys
import mutagen
from mutagen.flac import Picture
f = mutagen.File(sys.argv[1])
if f is None or f.tags is None:
    sys.exit(0)
for key, value in f.tags:
    if key.upper() == "METADATA_BLOCK_PICTURE":
        p = Picture(base64.b64decode(value))
        value = "%s %d %s %s" % (p.mime, p.type, p.desc, hashlib.sha1(p.data).hexdigest())
    print(key.upper() + "=" + value)
)";

// Every comment but the gains, which an Opus file holds in fields of its own.
std::vector<std::string> WithoutGains(const ScopedFolder& dir, const std::string& path) {
    std::vector<std::string> lines = test::ScriptLines(dir, kCommentsScript, path);
    std::erase_if(lines, [](const std::string& line) {
        return line.starts_with("R128_") || line.starts_with("REPLAYGAIN_");
    });
    return lines;
}

// An Opus target holds exactly the comments and pictures an OGG target of the same source
// holds, and opusinfo reads it without a complaint.
TEST(OpusRoute, EveryFieldAndPictureOfTheSourceArrives) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ASSERT_TRUE(test::RequireTool("opusinfo"));
    const struct {
        FormatCode format;
        std::string path;
    } sources[] = {
        {FORMAT_FLAC, FixtureAt("sources", "tagged16_stereo.flac")},
        {FORMAT_MP3, FixtureAt("tags", "id3v23-cjk-cover.mp3")},
        {FORMAT_MP3, FixtureAt("tags", "id3v24-whole-tag.mp3")},
        {FORMAT_OGG, FixtureAt("tags", "albumartist-picture.ogg")},
        {FORMAT_OPUS, FixtureAt("sources", "tagged_96k.opus")},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.path);
        ScopedFolder dir;
        AppSettings settings;
        RecordingMonitor monitor;
        ASSERT_TRUE(
            ConvertFile(source.format, FORMAT_OPUS, settings, source.path, dir / "t.opus", monitor))
            << (monitor.failures.empty() ? "" : monitor.failures.back());
        ASSERT_TRUE(
            ConvertFile(source.format, FORMAT_OGG, settings, source.path, dir / "t.ogg", monitor))
            << (monitor.failures.empty() ? "" : monitor.failures.back());
        const std::vector<std::string> opus = WithoutGains(dir, dir / "t.opus");
        EXPECT_GT(opus.size(), 3U);
        EXPECT_EQ(opus, WithoutGains(dir, dir / "t.ogg"));
        // A picture is carried with the parameters its source declared, right or wrong.
        const auto info = RunCommand("opusinfo " + ShellQuote(dir / "t.opus") +
                                     " | grep -v 'Mismatched picture parameters'");
        EXPECT_EQ(info.out.find("WARNING"), std::string::npos) << info.out;
        EXPECT_EQ(info.out.find("ERROR"), std::string::npos) << info.out;
    }
}

// The fixed tag writes its texts, "none" writes no comment at all.
TEST(OpusRoute, TheFixedTagAndNone) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder dir;
    AppSettings settings;
    settings.OpusTagOpt = TAG_FIXED;
    settings.OpusTag = TagInfo{};
    std::snprintf(settings.OpusTag.artist.data(), settings.OpusTag.artist.size(), "Fixed Artist");
    settings.OpusTag.useFileNameAsTitle = 1;
    RecordingMonitor monitor;
    const std::string source = FixtureAt("sources", "tagged16_stereo.flac");
    ASSERT_TRUE(
        ConvertFile(FORMAT_FLAC, FORMAT_OPUS, settings, source, dir / "fixed.opus", monitor));
    EXPECT_EQ(test::ScriptLines(dir, kCommentsScript, dir / "fixed.opus"),
              (std::vector<std::string>{"ARTIST=Fixed Artist", "TITLE=tagged16_stereo"}));

    settings.OpusTagOpt = TAG_NONE;
    ASSERT_TRUE(
        ConvertFile(FORMAT_FLAC, FORMAT_OPUS, settings, source, dir / "none.opus", monitor));
    EXPECT_TRUE(test::ScriptLines(dir, kCommentsScript, dir / "none.opus").empty());
}

// The R128 fields of a file as mutagen reads them, and whether any ReplayGain field is left.
std::vector<std::string> GainLines(const ScopedFolder& dir, const std::string& path) {
    std::vector<std::string> gains;
    for (const std::string& line : test::ScriptLines(dir, kCommentsScript, path)) {
        if (line.starts_with("R128_") || line.starts_with("REPLAYGAIN_")) gains.push_back(line);
    }
    return gains;
}

// A source's ReplayGain becomes R128 gains (Q7.8 dB to -23 LUFS, 5 dB below ReplayGain's
// reference) moved by the level change; "drop" leaves none; an Opus source's R128 gains travel
// to an Opus target.
TEST(OpusRoute, ReplayGainBecomesR128Gains) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder dir;
    const std::string source = FixtureAt("loudness", "replaygain-tagged.flac");
    const struct {
        int32_t option;
        int32_t percent;
        std::vector<std::string> gains;
    } cases[] = {
        // -7.50 dB - 5 dB = -12.5 dB = -3200/256; -8.25 dB - 5 dB = -3392/256.
        {REPLAYGAIN_KEEP, 100, {"R128_ALBUM_GAIN=-3392", "R128_TRACK_GAIN=-3200"}},
        // At 50 % the samples are 6.02 dB lower, so the gains rise by as much.
        {REPLAYGAIN_KEEP, 50, {"R128_ALBUM_GAIN=-1851", "R128_TRACK_GAIN=-1659"}},
        {REPLAYGAIN_DROP, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " at " + std::to_string(c.percent) + " %");
        std::filesystem::remove(dir / "t.opus");
        AppSettings settings;
        settings.ReplayGainOpt = c.option;
        settings.AmplifyOpus = c.percent != 100;
        settings.AmplifyOpusCoeff = c.percent;
        RecordingMonitor monitor;
        ASSERT_TRUE(
            ConvertFile(FORMAT_FLAC, FORMAT_OPUS, settings, source, dir / "t.opus", monitor));
        EXPECT_EQ(GainLines(dir, dir / "t.opus"), c.gains);
    }
    // Opus to Opus keeps the R128 gains.
    AppSettings settings;
    RecordingMonitor monitor;
    ASSERT_TRUE(
        ConvertFile(FORMAT_FLAC, FORMAT_OPUS, settings, source, dir / "first.opus", monitor));
    ASSERT_TRUE(ConvertFile(FORMAT_OPUS, FORMAT_OPUS, settings, dir / "first.opus",
                            dir / "second.opus", monitor));
    EXPECT_EQ(GainLines(dir, dir / "second.opus"),
              (std::vector<std::string>{"R128_ALBUM_GAIN=-3392", "R128_TRACK_GAIN=-3200"}));
}

// The encoder settings reach the stream: the channels, the bit rate of CBR, Auto's bit rate
// by the source's channels.
TEST(OpusRoute, TheSettingsShapeTheStream) {
    ASSERT_TRUE(test::RequireTool("sox"));
    ASSERT_TRUE(test::RequireTool("ffprobe"));
    ScopedFolder dir;
    const std::string stereo = WriteTone(dir, 44100, 2, 441000);
    const std::string mono = WriteTone(dir, 44100, 1, 441000);
    const struct {
        const char* what;
        std::string source;
        bool autoParams;
        int32_t bitRate;
        int32_t channels;
        int32_t control;
        int expectedChannels;
        long expectedKbps;  // the stream's average, within 10 %
    } cases[] = {
        {"CBR at 64 kbit/s, mono", stereo, false, 64, 1, OPUS_CBR, 1, 64},
        {"CBR at 32 kbit/s, stereo", mono, false, 32, 2, OPUS_CBR, 2, 32},
        {"constrained VBR at 160 kbit/s", stereo, false, 160, 2, OPUS_CONSTRAINED_VBR, 2, 160},
        {"Auto, mono source: 64 kbit/s", mono, true, 0, 0, OPUS_CBR, 1, 64},
        {"Auto, stereo source: 128 kbit/s", stereo, true, 0, 0, OPUS_CBR, 2, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings settings;
        settings.AutoDestOpusEncodingParam = c.autoParams;
        if (!c.autoParams) {
            settings.OpusBitRate = c.bitRate;
            settings.OpusChannels = c.channels;
        }
        settings.OpusRateControl = c.control;
        RecordingMonitor monitor;
        const std::string target = dir / "t.opus";
        std::filesystem::remove(target);
        ASSERT_TRUE(ConvertFile(FORMAT_WAV, FORMAT_OPUS, settings, c.source, target, monitor));
        const test::Probe probe = test::ProbeFile(target);
        EXPECT_EQ(probe.channels, c.expectedChannels);
        const double kbps = static_cast<double>(std::filesystem::file_size(target)) * 8 / 10 / 1000;
        EXPECT_NEAR(kbps, c.expectedKbps, c.expectedKbps * 0.1);
    }
}

}  // namespace
}  // namespace sonalto
