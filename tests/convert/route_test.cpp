/*
 * Runs conversion routes between OGG, MP3 and WAV on fixture files and measures the targets from
 * outside: by the samples oggdec and ffmpeg decode, the stream fields ffprobe reports and the
 * chunks ReadWav finds. Default settings choose the target's format automatically; a test that
 * wants a particular format switches that off first and then sets rate, channels or bit rate. A
 * route must return 1 before its target is read, since the later checks mean nothing without a
 * finished file. Format checks share one table of cases, where named routes and routes looked up
 * by format pair have the same signature.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/file_queries.h"
#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::Fixture;
using test::ListFiles;
using test::ProbeFile;
using test::ReadFile;
using test::ReadWav;
using test::RecordingMonitor;
using test::RunCommand;
using test::Samples16;
using test::ScopedFolder;
using test::ShellQuote;

using Route = RouteFunction;

// A route of the real table, for the pairs without a name of their own.
Route RouteOf(FormatCode source, FormatCode target) {
    // The pair is captured by value because the returned function outlives this call: the case
    // table below keeps it until its tests run.
    return [source, target](const AppSettings& settings, const std::string& sourcePath,
                            const std::string& targetPath, FileMonitor& monitor) {
        return DefaultRoutes().convert(source, target, settings, sourcePath, targetPath, monitor);
    };
}

// What oggdec decodes from a file: 16-bit little-endian interleaved samples.
std::string Oggdec(const std::string& path) {
    // Raw output has no WAV header, so these bytes compare directly with the data chunk that
    // ReadWav returns.
    return RunCommand("oggdec --quiet --raw -o - " + ShellQuote(path)).out;
}

TEST(Routes, OggToWavInAutomaticModeMatchesOggdec) {
    ASSERT_TRUE(test::RequireTool("oggdec"));
    struct Source {
        const char* name;
        int channels;
        int sampleRate;
    };
    const Source sources[] = {{"stereo_44100.ogg", 2, 44100}, {"mono_48000.ogg", 1, 48000}};
    for (const Source& source : sources) {
        const char* name = source.name;
        SCOPED_TRACE(name);
        ScopedFolder out;
        RecordingMonitor monitor;
        AppSettings settings;
        ASSERT_EQ(ConvertOggToWav(settings, Fixture(name), out / "t.wav", monitor), 1);
        const auto wav = ReadWav(out / "t.wav");
        EXPECT_EQ(wav.channels, source.channels);
        EXPECT_EQ(wav.sampleRate, source.sampleRate);
        EXPECT_EQ(wav.bits, 16);
        // Comparing inside EXPECT_TRUE keeps a failure to one line; EXPECT_EQ would print both
        // buffers of binary samples.
        EXPECT_TRUE(wav.data == Oggdec(Fixture(name))) << "decoded samples differ from oggdec";
        // Every sample the source announced was read, and reported.
        EXPECT_EQ(monitor.reports.back().first, monitor.reports.back().second);
        // The target must be the only file left in the folder, so a leftover temporary file fails
        // the test too.
        EXPECT_EQ(ListFiles(out.path()), std::vector<std::string>{"t.wav"});
    }
}

TEST(Routes, LevelChangeScalesTheDecodedSamples) {
    ASSERT_TRUE(test::RequireTool("oggdec"));
    const auto reference = Samples16(Oggdec(Fixture("stereo_44100.ogg")));
    // 250 percent pushes loud samples past the 16-bit range and so reaches the clamp; 50 percent
    // gives the fractions that show how rounding is done.
    for (int percent : {100, 50, 250}) {
        SCOPED_TRACE(percent);
        ScopedFolder out;
        RecordingMonitor monitor;
        AppSettings settings;
        settings.AmplifyWAV = 1;
        settings.AmplifyWAVCoeff = percent;
        ASSERT_EQ(ConvertOggToWav(settings, Fixture("stereo_44100.ogg"), out / "t.wav", monitor),
                  1);
        const auto scaled = Samples16(ReadWav(out / "t.wav").data);
        // The loop below indexes both vectors by the reference's length, so unequal sizes have to
        // stop the test here.
        ASSERT_EQ(scaled.size(), reference.size());
        // At 50 percent a sample of -3 becomes -1.5 and truncates to -1; at 250 percent -20000
        // becomes -50000 and is clamped to -32767. At 100 percent even -32768 must come through
        // unchanged, which the clamp would not allow.
        const float factor = static_cast<float>(percent) * 0.01f;
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) {
            // 100 is no scaling at all; otherwise truncation toward zero, clamped to +-32767.
            const long expected =
                percent == 100
                    ? reference[i]
                    : std::clamp<long>(long(float(reference[i]) * factor), -32767, 32767);
            // Mismatches are counted and checked once after the loop, so a wrong scale gives one
            // failure instead of one for each sample.
            mismatches += scaled[i] != expected;
        }
        EXPECT_EQ(mismatches, 0u);
    }
}

// Checks a target with ffprobe: rate, channels, bit rate and duration.
struct ProbedCase {
    const char* what;
    Route route;
    const char* source;
    double sourceDuration;  // seconds, as ffprobe reports the fixture
    // Changes the default settings before the route runs; nullptr leaves them as they are.
    std::function<void(AppSettings&)> configure;
    const char* extension;
    int rate;
    int channels;
    long bitRate;          // as ffprobe reports it; 0: not checked
    double durationSlack;  // seconds the target may differ from the source
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProbedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ProbedCase& c, std::ostream* out) {
    *out << c.what;
}

class ProbedTargets : public testing::TestWithParam<ProbedCase> {};

TEST_P(ProbedTargets, HaveTheFormatTheSettingsGive) {
    ASSERT_TRUE(test::RequireTool("ffprobe"));
    const ProbedCase& c = GetParam();
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;
    // Calling an empty std::function throws, so cases without changes skip the call.
    if (c.configure) c.configure(settings);
    const std::string target = out / (std::string("t") + c.extension);
    ASSERT_EQ(c.route(settings, Fixture(c.source), target, monitor), 1);
    const auto probe = ProbeFile(target);
    EXPECT_EQ(probe.sampleRate, c.rate);
    EXPECT_EQ(probe.channels, c.channels);
    if (c.bitRate) {
        EXPECT_EQ(probe.bitRate, c.bitRate);
    }
    // The bound is inclusive, so a slack of 0.0 demands exactly the source's duration.
    EXPECT_NEAR(probe.duration, c.sourceDuration, c.durationSlack);
}

// These lengths are in samples and become seconds when divided by the target's rate: 2048 / 22050
// is about 0.093 s. They are doubles because integer division would give 0.
constexpr double kVorbisFrame = 2048.0;  // the longest Vorbis block
constexpr double kMp3Frame = 1152.0;
// An MP3 file without an info frame also carries the encoder's start delay (576 samples) and a
// padded last frame that no decoder can trim, on top of the frame of rounding.
constexpr double kMp3Slack = 576.0 + 2 * kMp3Frame;

// For WAV targets the bit rate is rate times channels times bits, so 48000 Hz stereo at 16 bits
// gives 48000 * 32 = 1536000. The 8-bit stereo case sets OGGChannels to 1 but leaves automatic
// mode on, and still expects the source's two channels.
const ProbedCase kProbedCases[] = {
    {"wav_mono_to_ogg_auto", ConvertWavToOgg, "mono_22050.wav", 0.5, nullptr, ".ogg", 22050, 1,
     32000, kVorbisFrame / 22050},
    {"wav_8bit_stereo_to_ogg_auto", ConvertWavToOgg, "stereo_8bit_8000.wav", 0.25,
     [](AppSettings& s) { s.OGGChannels = 1; }, ".ogg", 8000, 2, 32000, kVorbisFrame / 8000},
    {"wav_mono_to_ogg_stereo_44100", ConvertWavToOgg, "mono_22050.wav", 0.5,
     [](AppSettings& s) {
         s.AutoDestOGGEncodingParam = 0;
         s.OGGSampleRate = 44100;
         s.OGGChannels = 2;
         // OGG bit rates are set in bits per second, the unit ffprobe reports.
         s.OGGBitRate = 112000;
     },
     ".ogg", 44100, 2, 112000, kVorbisFrame / 44100},
    {"mp3_to_ogg_auto", ConvertMp3ToOgg, "stereo_22050.mp3", 0.574625, nullptr, ".ogg", 22050, 2,
     64000, kMp3Frame / 22050},
    {"ogg_to_ogg_resampled_mono", ConvertOggToOgg, "stereo_44100.ogg", 0.5,
     [](AppSettings& s) {
         s.AutoDestOGGEncodingParam = 0;
         s.OGGSampleRate = 22050;
         s.OGGChannels = 1;
         s.OGGBitRate = 48000;
     },
     ".ogg", 22050, 1, 48000, kVorbisFrame / 22050},
    {"ogg_to_mp3_auto_stereo", ConvertOggToMp3, "stereo_44100.ogg", 0.5, nullptr, ".mp3", 44100, 2,
     128000, kMp3Slack / 44100},
    {"ogg_to_mp3_auto_mono_48000", ConvertOggToMp3, "mono_48000.ogg", 0.5, nullptr, ".mp3", 48000,
     1, 64000, kMp3Slack / 48000},
    {"ogg_to_mp3_configured", ConvertOggToMp3, "stereo_44100.ogg", 0.5,
     [](AppSettings& s) {
         s.AutoDestMP3EncodingParam = 0;
         s.MP3SampleRate = 22050;
         // MP3 bit rates are set in kbit/s, so 96 here is 96000 in the expected column.
         s.MP3BitRate = 96;
         s.MP3ChannelMode = 0;
     },
     ".mp3", 22050, 2, 96000, kMp3Slack / 22050},
    {"wav_to_ogg_quality_mode", ConvertWavToOgg, "mono_22050.wav", 0.5,
     [](AppSettings& s) {
         s.AutoDestOGGEncodingParam = 0;
         s.OGGSampleRate = 22050;
         s.OGGChannels = 1;
         // In quality mode the bit rate follows the audio, so the expected value is 0, which skips
         // that check.
         s.OGGQualityMode = 1;
         s.OGGQuality = 3;
     },
     ".ogg", 22050, 1, 0, kVorbisFrame / 22050},
    {"ogg_to_mp3_vbr", ConvertOggToMp3, "stereo_44100.ogg", 0.5,
     [](AppSettings& s) {
         s.AutoDestMP3EncodingParam = 0;
         s.MP3VbrMode = 1;
         s.MP3VbrQuality = 2;
     },
     ".mp3", 44100, 2, 0, kMp3Slack / 44100},
    {"ogg_to_wav_22050_mono_8bit", ConvertOggToWav, "stereo_44100.ogg", 0.5,
     [](AppSettings& s) {
         s.AutoDestWAVEncodingParam = 0;
         s.WAVSampleRate = 22050;
         s.WAVChannelNum = 1;
         s.WAVBitsPerSample = 8;
     },
     ".wav", 22050, 1, 22050 * 8, 4.0 / 22050},
    {"ogg_to_wav_48000", ConvertOggToWav, "stereo_44100.ogg", 0.5,
     [](AppSettings& s) {
         s.AutoDestWAVEncodingParam = 0;
         s.WAVSampleRate = 48000;
     },
     ".wav", 48000, 2, 48000 * 32, 4.0 / 48000},
    // Pairs converted only with ConvertAllPairs on.
    {"wav_to_wav_8bit_auto", RouteOf(FORMAT_WAV, FORMAT_WAV), "stereo_8bit_8000.wav", 0.25, nullptr,
     ".wav", 8000, 2, 8000 * 16, 0.0},
    {"mp3_to_wav_auto", RouteOf(FORMAT_MP3, FORMAT_WAV), "stereo_22050.mp3", 0.574625, nullptr,
     ".wav", 22050, 2, 22050 * 32, kMp3Frame / 22050},
    {"wav_to_mp3_auto", RouteOf(FORMAT_WAV, FORMAT_MP3), "mono_22050.wav", 0.5, nullptr, ".mp3",
     22050, 1, 32000, kMp3Slack / 22050},
    {"mp3_to_mp3_configured", RouteOf(FORMAT_MP3, FORMAT_MP3), "id3v1_44100.mp3", 0.556562,
     [](AppSettings& s) {
         s.AutoDestMP3EncodingParam = 0;
         s.MP3SampleRate = 32000;
         s.MP3BitRate = 64;
         s.MP3ChannelMode = 3;
     },
     ".mp3", 32000, 1, 64000, kMp3Slack / 32000},
};

// The case's `what` becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProbedTargets, testing::ValuesIn(kProbedCases),
                         [](const auto& test) { return std::string(test.param.what); });

// An MP3 target carries the header that lets decoders trim the encoder's delay and padding, so
// it decodes to the source's length; where no header fits its frames, the file says so.
TEST(Routes, Mp3TargetsDecodeToTheSourceLengthOrWarn) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    struct Case {
        int32_t automatic;  // automatic: 32 kbit/s mono frames at 22050 Hz hold no header
        bool warns;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.automatic);
        ScopedFolder out;
        RecordingMonitor monitor;
        AppSettings settings;
        // The three settings after this one count only when it is 0: then 64 kbit/s frames have
        // room for the header. With 1 the encoder takes 32 kbit/s, as the expected warning says.
        settings.AutoDestMP3EncodingParam = c.automatic;
        settings.MP3SampleRate = 22050;
        settings.MP3BitRate = 64;
        settings.MP3ChannelMode = 3;
        const std::string target = out / "t.mp3";
        ASSERT_EQ(
            RouteOf(FORMAT_WAV, FORMAT_MP3)(settings, Fixture("mono_22050.wav"), target, monitor),
            1);
        ASSERT_EQ(monitor.warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_NE(monitor.warnings[0].find("no gapless header fits a 32 kbit/s frame at 22050"),
                      std::string::npos)
                << monitor.warnings[0];
            // Without the header a decoder cannot trim delay and padding, so the exact length
            // below would not hold.
            continue;
        }
        const auto decoded = RunCommand("ffmpeg -v error -i " + ShellQuote(target) + " -f s16le -");
        // Both sides are 16-bit mono, so bytes / 2 is the sample count; half a second at 22050 Hz
        // makes 11025.
        EXPECT_EQ(decoded.out.size() / 2, ReadWav(Fixture("mono_22050.wav")).data.size() / 2);
    }
}

TEST(Routes, WavToWavInAutomaticModeCopiesTheSamples) {
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;
    for (const char* name : {"mono_22050.wav", "stereo_8bit_8000.wav"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ConvertFile(FORMAT_WAV, FORMAT_WAV, settings, Fixture(name), out / name, monitor),
                  1);
        // Only the data chunks are compared, so the headers may differ. The 8-bit source also
        // shows that automatic mode keeps the sample width.
        EXPECT_TRUE(ReadWav(out / name).data == ReadWav(Fixture(name)).data);
    }
}

}  // namespace
}  // namespace sonalto
