// Sources wider than 16 bits (24- and 32-bit integers, float) through the WAV target: in Auto
// mode the target keeps every bit the reference decoders (flac, sox) give, in the extensible
// form; reduced to 16 bits it is dithered, or plainly rounded with the dither off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "convert/routes.h"
#include "route_support.h"
#include "settings/encoding_choices.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

std::vector<int16_t> Samples16(const std::string& raw) {
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

std::string Fixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/sources/" + name;
}

std::string Output(const std::string& command) {
    const auto result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 0) << command << ": " << result.err;
    return result.out;
}

// The samples as the reference decoder gives them, little-endian at the source's own width
// (float data as float).
std::string ReferenceSamples(const std::string& path, FormatCode format) {
    if (format == FORMAT_FLAC) {
        return Output("flac -s -d -c --force-raw-format --endian=little --sign=signed " +
                      ShellQuote(path));
    }
    return Output("sox " + ShellQuote(path) + " -t raw -L -");
}

struct WideCase {
    const char* name;
    const char* soxOptions;  // how sox makes the source from its tone; empty: a fixture
    FormatCode format;
    int bits;
    int formatTag;  // of the target: 1 PCM, 3 float
};

// Two channels, so the stereo path is taken, besides the mono fixtures.
const WideCase kWideCases[] = {
    {"mono24_48000.flac", "", FORMAT_FLAC, 24, 1},
    {"mono24.aifc", "", FORMAT_AIFF, 24, 1},
    {"float32.aifc", "", FORMAT_AIFF, 32, 3},
    {"s24.wav", "-b 24 -e signed-integer", FORMAT_WAV, 24, 1},
    {"s32.wav", "-b 32 -e signed-integer", FORMAT_WAV, 32, 1},
    {"f32.wav", "-b 32 -e floating-point", FORMAT_WAV, 32, 3},
    {"f64.wav", "-b 64 -e floating-point", FORMAT_WAV, 32, 3},
    {"s24.flac", "-b 24", FORMAT_FLAC, 24, 1},
    {"s24.aiff", "-b 24", FORMAT_AIFF, 24, 1},
    {"s32.aiff", "-b 32", FORMAT_AIFF, 32, 1},
    {"s24.w64", "-b 24 -t w64", FORMAT_W64, 24, 1},
};

std::string MakeSource(const WideCase& c, const ScopedFolder& folder) {
    if (*c.soxOptions == '\0') return Fixture(c.name);
    const std::string path = folder / c.name;
    // A tone near full scale and a quiet one, so that every bit of the samples is used.
    Output(std::string("sox -D -n -r 96000 -c 2 ") + c.soxOptions + " " + ShellQuote(path) +
           " synth 0.2 sine 997 sine 3001 vol 0.9 gain -0.5");
    return path;
}

std::string FloatsOfDoubles(const std::string& raw) {
    std::string floats;
    for (std::size_t i = 0; i + 8 <= raw.size(); i += 8) {
        double value = 0;
        std::memcpy(&value, raw.data() + i, 8);
        const auto single = static_cast<float>(value);
        floats.append(reinterpret_cast<const char*>(&single), 4);
    }
    return floats;
}

TEST(WideSamples, AutoWavTargetKeepsEveryBitOfTheSource) {
    ASSERT_TRUE(test::RequireTool("sox"));
    ASSERT_TRUE(test::RequireTool("flac"));
    for (const WideCase& c : kWideCases) {
        SCOPED_TRACE(c.name);
        ScopedFolder folder;
        const std::string source = MakeSource(c, folder);
        AppSettings settings;  // Auto: the target follows the source
        RecordingMonitor monitor;
        ASSERT_TRUE(ConvertFile(c.format, FORMAT_WAV, settings, source, folder / "t.wav", monitor))
            << (monitor.failures.empty() ? "" : monitor.failures[0]);
        EXPECT_TRUE(monitor.warnings.empty()) << monitor.warnings[0];
        const test::WavFile wav = test::ReadWav(folder / "t.wav");
        EXPECT_EQ(wav.bits, c.bits);
        EXPECT_EQ(wav.formatTag, c.formatTag);
        EXPECT_TRUE(wav.extensible);
        std::string reference = ReferenceSamples(source, c.format);
        if (std::string(c.name) == "f64.wav") {
            // A 64-bit float source keeps each sample as the nearest float (sox passes its
            // samples through 32-bit integers, so it is no reference for this one).
            reference = FloatsOfDoubles(test::ReadWav(source).data);
        }
        EXPECT_TRUE(wav.data == reference) << wav.data.size() << " bytes, not " << reference.size();
        if (c.format == FORMAT_FLAC) {
            // The whole file is what flac writes when it decodes the source, header and all.
            Output("flac -s -d -o " + ShellQuote(folder / "flac.wav") + " " + ShellQuote(source));
            EXPECT_TRUE(test::ReadFile(folder / "t.wav") == test::ReadFile(folder / "flac.wav"));
        }
        // sox reads the target back as the same samples.
        if (std::string(c.name) != "f64.wav") {
            EXPECT_TRUE(ReferenceSamples(folder / "t.wav", FORMAT_WAV) == wav.data);
        }
    }
}

// 16-bit sources stay in the 44-byte plain header, as before.
TEST(WideSamples, SixteenBitSourceKeepsThePlainHeader) {
    ScopedFolder folder;
    Output("sox -D -n -r 44100 -c 2 -b 16 " + ShellQuote(folder / "s16.wav") +
           " synth 0.1 sine 440");
    AppSettings settings;
    RecordingMonitor monitor;
    ASSERT_TRUE(ConvertFile(FORMAT_WAV, FORMAT_WAV, settings, folder / "s16.wav", folder / "t.wav",
                            monitor));
    const test::WavFile wav = test::ReadWav(folder / "t.wav");
    EXPECT_EQ(wav.bits, 16);
    EXPECT_FALSE(wav.extensible);
    EXPECT_EQ(wav.dataOffset, 44u);
    EXPECT_EQ(test::ReadFile(folder / "t.wav"), test::ReadFile(folder / "s16.wav"));
}

// A 24-bit 5.1 source keeps its front pair at 24 bits, every bit of it; the stereo mix comes
// out at 24 bits too.
TEST(WideSamples, SurroundSourceGivesItsFrontPairAtFullWidth) {
    ASSERT_TRUE(test::RequireTool("flac"));
    ScopedFolder folder;
    const std::string wav = folder / "s51.wav";
    Output("sox -D -n -r 48000 -c 6 -b 24 " + ShellQuote(wav) +
           " synth 0.2 sine 300 sine 500 sine 700 sine 60 sine 900 sine 1100 vol 0.5");
    Output("flac -s -o " + ShellQuote(folder / "s51.flac") + " " + ShellQuote(wav));
    const std::string front = Output("sox " + ShellQuote(wav) + " -t raw -L - remix 1 2");
    for (const auto& [path, format] :
         {std::pair{wav, FORMAT_WAV}, std::pair{std::string(folder / "s51.flac"), FORMAT_FLAC}}) {
        SCOPED_TRACE(path);
        for (const int downmix : {0, 1}) {
            AppSettings settings;
            settings.DownmixSurround = downmix;
            RecordingMonitor monitor;
            const std::string target = folder / (downmix ? "mix.wav" : "front.wav");
            settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
            ASSERT_TRUE(ConvertFile(format, FORMAT_WAV, settings, path, target, monitor));
            const test::WavFile out = test::ReadWav(target);
            EXPECT_EQ(out.bits, 24);
            EXPECT_EQ(out.channels, 2);
            if (downmix) {
                EXPECT_EQ(out.data.size(), front.size());
            } else {
                EXPECT_TRUE(out.data == front);
            }
        }
    }
}

// With LossyAsFloat, OGG Vorbis, Opus and MP3 sources reach a WAV target in Auto mode as the
// float samples their decoders give: the 16-bit decode within its rounding (Vorbis, MP3) or
// within what opusfile's own 16-bit reads change (dither and a decode of their own, far below
// the signal), and finer than it. An MP3 one holds exactly what mpg123 decodes as floats.
TEST(WideSamples, LossySourcesAsFloatGiveAFloatWav) {
    const struct {
        const char* name;
        FormatCode format;
        double minimumSnrDb;         // of the 16-bit decode against the float one
        const char* floatReference;  // a command printing the same float samples, or nothing
    } cases[] = {{"vorbis_in_ogg.oga", FORMAT_OGG, 80.0, nullptr},
                 {"tagged_96k.opus", FORMAT_OPUS, 50.0, nullptr},
                 {"../convert/stereo_22050.mp3", FORMAT_MP3, 80.0, "mpg123 -q -e f32 -s "}};
    for (const auto& [name, format, minimumSnrDb, floatReference] : cases) {
        SCOPED_TRACE(name);
        ScopedFolder folder;
        AppSettings settings;
        RecordingMonitor monitor;
        ASSERT_TRUE(
            ConvertFile(format, FORMAT_WAV, settings, Fixture(name), folder / "s16.wav", monitor));
        settings.LossyAsFloat = 1;
        ASSERT_TRUE(
            ConvertFile(format, FORMAT_WAV, settings, Fixture(name), folder / "f32.wav", monitor));
        const test::WavFile narrow = test::ReadWav(folder / "s16.wav");
        const test::WavFile wide = test::ReadWav(folder / "f32.wav");
        EXPECT_EQ(narrow.bits, 16);
        EXPECT_EQ(wide.bits, 32);
        EXPECT_EQ(wide.formatTag, 3);
        const std::vector<int16_t> samples = Samples16(narrow.data);
        ASSERT_EQ(wide.data.size(), samples.size() * 4);
        std::size_t finer = 0;
        double signal = 0;
        double error = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            float value = 0;
            std::memcpy(&value, wide.data.data() + 4 * i, 4);
            const double scaled = double(value) * 32768.0;
            signal += scaled * scaled;
            error += (scaled - samples[i]) * (scaled - samples[i]);
            finer += scaled != std::nearbyint(scaled) ? 1 : 0;
        }
        EXPECT_GT(10 * std::log10(signal / error), minimumSnrDb);
        EXPECT_GT(finer, samples.size() / 2);
        if (floatReference != nullptr) {
            EXPECT_TRUE(wide.data == Output(floatReference + ShellQuote(Fixture(name))));
        }
    }
}

std::vector<double> Levels24(const std::string& raw) {
    std::vector<double> levels;
    for (std::size_t i = 0; i + 3 <= raw.size(); i += 3) {
        const auto b = [&](std::size_t k) { return uint32_t(uint8_t(raw[i + k])); };
        const int32_t value = int32_t(b(0) << 8 | b(1) << 16 | b(2) << 24) >> 8;
        levels.push_back(value / 8388608.0);
    }
    return levels;
}

// A 24-bit source written as a 16-bit target: with the dither, the error is the steady noise of
// TPDF dither (about -96 dBFS: a quarter of a step squared), not the smaller error of rounding
// alone; without it, each sample is the source rounded to the nearest 16-bit value.
TEST(WideSamples, ReducedWidthIsDitheredOrPlainlyRounded) {
    ScopedFolder folder;
    const std::string source = folder / "s24.wav";
    Output("sox -D -n -r 48000 -c 1 -b 24 " + ShellQuote(source) + " synth 1 sine 1000 vol 0.25");
    const std::vector<double> original = Levels24(ReferenceSamples(source, FORMAT_WAV));
    for (const bool dither : {true, false}) {
        SCOPED_TRACE(dither ? "dither" : "no dither");
        AppSettings settings;
        settings.AutoDestWAVEncodingParam = 0;
        settings.WAVBitsPerSample = 16;
        settings.WAVSampleRate = 48000;
        settings.WAVChannelNum = 1;
        settings.Dither = dither ? 1 : 0;
        RecordingMonitor monitor;
        const std::string target = folder / (dither ? "dithered.wav" : "rounded.wav");
        ASSERT_TRUE(ConvertFile(FORMAT_WAV, FORMAT_WAV, settings, source, target, monitor));
        const test::WavFile wav = test::ReadWav(target);
        ASSERT_EQ(wav.bits, 16);
        const std::vector<int16_t> reduced = Samples16(wav.data);
        ASSERT_EQ(reduced.size(), original.size());
        double power = 0;
        std::size_t rounded = 0;
        // The error folded over the tone's period of 48 samples: what of it follows the tone
        // (its harmonics, a DC offset), which is all of a rounding's or truncation's error.
        std::array<double, 48> periodic{};
        const std::size_t periods = reduced.size() / periodic.size();
        for (std::size_t i = 0; i < reduced.size(); ++i) {
            const double error = reduced[i] / 32768.0 - original[i];
            power += error * error;
            rounded += reduced[i] == std::nearbyint(original[i] * 32768.0) ? 1 : 0;
            if (i < periods * periodic.size())
                periodic[i % periodic.size()] += error / double(periods);
        }
        const double floorDb = 10 * std::log10(power / double(reduced.size()));
        double following = 0;
        for (const double part : periodic) following += part * part / double(periodic.size());
        const double followingShare = following / (power / double(reduced.size()));
        if (dither) {
            EXPECT_NEAR(floorDb, -96.3, 1.0);
            EXPECT_LT(rounded, reduced.size() * 3 / 4);
            EXPECT_LT(followingShare, 0.01);
        } else {
            EXPECT_EQ(rounded, reduced.size());
            EXPECT_LT(floorDb, -100.0);
            EXPECT_GT(followingShare, 0.99);
        }
    }
}

std::vector<float> Floats(const std::string& path) {
    const std::string raw =
        Output("ffmpeg -nostdin -v error -i " + ShellQuote(path) + " -f f32le -");
    std::vector<float> samples(raw.size() / 4);
    std::memcpy(samples.data(), raw.data(), samples.size() * 4);
    return samples;
}

// Signal to error, in dB, of a decoded target against its source.
double SnrDb(const std::vector<float>& source, const std::vector<float>& decoded) {
    EXPECT_EQ(source.size(), decoded.size());
    double signal = 0;
    double error = 0;
    for (std::size_t i = 0; i < std::min(source.size(), decoded.size()); ++i) {
        signal += double(source[i]) * source[i];
        error += (double(decoded[i]) - source[i]) * (double(decoded[i]) - source[i]);
    }
    return 10 * std::log10(signal / error);
}

// A quiet 24-bit source, where 16 bits would cost resolution: the MP3 target's audio is what
// lame makes of the same file, and the OGG target is as close to the source as oggenc's.
TEST(WideSamples, LossyTargetsAreEncodedFromEveryBit) {
    ASSERT_TRUE(test::RequireTool("lame"));
    ASSERT_TRUE(test::RequireTool("oggenc"));
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    ScopedFolder folder;
    const std::string source = folder / "quiet24.wav";
    Output("sox -D -n -r 44100 -c 2 -b 24 " + ShellQuote(source) +
           " synth 2 sine 440 sine 660 gain -50");
    AppSettings settings;  // Auto: 128 kbit/s for 44.1 kHz stereo
    settings.ConvertAllPairs = 1;
    for (const FormatCode target : {FORMAT_MP3, FORMAT_OGG}) {
        RecordingMonitor monitor;
        ASSERT_TRUE(ConvertFile(FORMAT_WAV, target, settings, source,
                                folder / (target == FORMAT_MP3 ? "ours.mp3" : "ours.ogg"),
                                monitor));
    }
    Output("lame --quiet -b 128 " + ShellQuote(source) + " " + ShellQuote(folder / "lame.mp3"));
    EXPECT_TRUE(Floats(folder / "ours.mp3") == Floats(folder / "lame.mp3"));

    Output("oggenc -Q -b 128 -o " + ShellQuote(folder / "oggenc.ogg") + " " + ShellQuote(source));
    const std::vector<float> original = Floats(source);
    const double ours = SnrDb(original, Floats(folder / "ours.ogg"));
    const double theirs = SnrDb(original, Floats(folder / "oggenc.ogg"));
    EXPECT_GE(ours, theirs - 0.01) << ours << " dB against oggenc's " << theirs << " dB";
}

}  // namespace
}  // namespace sonalto
