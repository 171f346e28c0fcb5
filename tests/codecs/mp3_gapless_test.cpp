#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <tuple>
#include <utility>

#include "codecs/encoders/mp3_encoder.h"
#include "codecs/pcm_chunk.h"
#include "encoder_test_support.h"

namespace sonalto {
namespace {

using test::RunCommand;
using test::ShellQuote;

// A frequency sweep: unlike a steady tone it matches itself at one lag only, so a decoded copy
// that is shifted by any number of samples shows it.
std::vector<int16_t> Sweep(std::size_t samples, int32_t rate, double from, double to) {
    std::vector<int16_t> out(samples);
    const double seconds = static_cast<double>(samples) / rate;
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = 2.0 * M_PI * (from * t + (to - from) * t * t / (2.0 * seconds));
        out[i] = static_cast<int16_t>(std::lround(0.4 * 32767.0 * std::sin(phase)));
    }
    return out;
}

// The shift of `decoded` (channel 0 of interleaved frames) against `source` that matches best
// over a window in the middle, searched within +-`range` samples.
long BestLag(const std::vector<int16_t>& source, const std::vector<int16_t>& decoded, int channels,
             long range) {
    const long frames = static_cast<long>(decoded.size()) / channels;
    const long window = std::min<long>(2048, static_cast<long>(source.size()) / 4);
    const long start = static_cast<long>(source.size()) / 2 - window / 2;
    long best = 0;
    double bestSum = -1e300;
    for (long lag = -range; lag <= range; ++lag) {
        double sum = 0;
        for (long i = start; i < start + window; ++i) {
            const long j = i + lag;
            if (j < 0 || j >= frames) continue;
            sum += double(source[static_cast<std::size_t>(i)]) *
                   decoded[static_cast<std::size_t>(j * channels)];
        }
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

std::vector<int16_t> Samples(const std::string& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Encoder delay, padding and the length they leave, read from the LAME extension of the
// Info/Xing frame: "delay padding samples mode".
constexpr const char* kLameHeaderScript =
    "import sys, mutagen.mp3\n"
    "from mutagen.mp3._util import XingHeader\n"
    "i = mutagen.mp3.MP3(sys.argv[1]).info\n"
    "f = open(sys.argv[1], 'rb')\n"
    "f.seek(i.frame_offset + XingHeader.get_offset(i))\n"
    "lame = XingHeader(f).lame_header\n"
    "print(lame.encoder_delay_start, lame.encoder_padding_end, round(i.length * i.sample_rate),\n"
    "      str(i.bitrate_mode).split('.')[-1])\n";

struct EncodeSetup {
    int32_t rate = 44100;
    int channels = 2;
    int32_t kbps = 128;
    int vbrQuality = -1;  // -1: constant bit rate
};

bool EncodeFile(const std::string& path, const EncodeSetup& setup, const std::vector<int16_t>& left,
                const std::vector<int16_t>& right, CMp3Encoder& encoder) {
    if (!encoder.Open(path)) return false;
    encoder.SetInputSampleRate(setup.rate);
    encoder.SetChannels(setup.channels);
    encoder.SetOutputSampleRate(setup.rate);
    encoder.SetBitRate(setup.kbps);
    if (setup.vbrQuality >= 0) encoder.SetVbrQuality(setup.vbrQuality);
    if (!encoder.Start()) return false;
    for (std::size_t done = 0; done < left.size(); done += kMaxChunkSamples) {
        const auto count =
            static_cast<int32_t>(std::min<std::size_t>(kMaxChunkSamples, left.size() - done));
        if (!encoder.Encode(left.data() + done, right.data() + done, count)) return false;
    }
    return encoder.Close();
}

// Sample rate, channels, and -1 for a constant bit rate (64 kbit/s per channel from 32 kHz, 64
// in all below: frames large enough for the header frame) or else the VBR quality.
class Mp3Gapless : public testing::TestWithParam<std::tuple<int32_t, int, int>> {};

// The Info or Xing frame tells both decoders the encoder delay and padding: each decodes exactly
// the samples encoded, in place (lag 0), and mutagen reads the delay and padding back.
TEST_P(Mp3Gapless, DecodesToTheSourceLengthInPlace) {
    for (const char* tool : {"ffmpeg", "mpg123", "mutagen"}) ASSERT_TRUE(test::RequireTool(tool));
    const auto [rate, channels, mode] = GetParam();
    const EncodeSetup setup{rate, channels, rate >= 32000 ? 64 * channels : 64, mode};
    // Not a whole number of frames, so the padding at the end matters as well.
    const auto length = static_cast<std::size_t>(rate) * 6 / 10 + 37;
    const std::vector<int16_t> left = Sweep(length, rate, 150.0, rate / 5.0);
    const std::vector<int16_t> right = Sweep(length, rate, rate / 5.0, 150.0);
    test::ScopedFolder dir;
    const std::string path = dir / "gapless.mp3";
    CMp3Encoder encoder;
    ASSERT_TRUE(EncodeFile(path, setup, left, right, encoder));
    ASSERT_FALSE(encoder.lacksGaplessHeader());

    const std::string channelText = std::to_string(channels);
    const auto ffmpeg = RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -ac " +
                                   channelText + " -f s16le -");
    const auto mpg123 = RunCommand("mpg123 -q -s " + ShellQuote(path));
    for (const auto* decoded : {&ffmpeg, &mpg123}) {
        const char* name = decoded == &ffmpeg ? "ffmpeg" : "mpg123";
        ASSERT_EQ(decoded->exitCode, 0) << name << ": " << decoded->err;
        const std::vector<int16_t> samples = Samples(decoded->out);
        EXPECT_EQ(samples.size(), length * static_cast<std::size_t>(channels)) << name;
        EXPECT_EQ(BestLag(left, samples, channels, 1200), 0) << name;
    }

    const std::string script = dir / "lame_header.py";
    test::WriteFile(script, kLameHeaderScript);
    const auto header = RunCommand(std::string(test::kSystemPython) + " " + ShellQuote(script) +
                                   " " + ShellQuote(path));
    ASSERT_EQ(header.exitCode, 0) << header.err;
    std::istringstream fields(header.out);
    long delay = 0, padding = 0, samples = 0;
    std::string bitRateMode;
    fields >> delay >> padding >> samples >> bitRateMode;
    EXPECT_GT(delay, 0);
    EXPECT_GT(padding, 0);
    EXPECT_EQ(samples, static_cast<long>(length));
    EXPECT_EQ(bitRateMode, mode < 0 ? "CBR" : "VBR");
}

INSTANTIATE_TEST_SUITE_P(RatesChannelsModes, Mp3Gapless,
                         testing::Combine(testing::Values(8000, 11025, 22050, 32000, 44100, 48000),
                                          testing::Values(1, 2), testing::Values(-1, 0, 2, 5)),
                         [](const testing::TestParamInfo<Mp3Gapless::ParamType>& test) {
                             const int mode = std::get<2>(test.param);
                             return std::to_string(std::get<0>(test.param)) +
                                    (std::get<1>(test.param) == 1 ? "Mono" : "Stereo") +
                                    (mode < 0 ? std::string("Cbr") : "V" + std::to_string(mode));
                         });

// Below the size of an Info frame (156 bytes and the side information: mono frames of 16 kbit/s
// at 8 kHz, of 32 at 22.05 kHz) LAME writes none: the encoder says so, and the file is still
// plain, decodable MPEG audio, only longer.
TEST(Mp3GaplessHeader, SaysSoWhereNoHeaderFrameFits) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    for (const auto& [rate, kbps] : {std::pair{8000, 8}, {8000, 16}, {22050, 32}}) {
        const std::vector<int16_t> tone = Sweep(rate / 2, rate, 150.0, 1500.0);
        test::ScopedFolder dir;
        const std::string path = dir / "small.mp3";
        CMp3Encoder encoder;
        ASSERT_TRUE(EncodeFile(path, {rate, 1, kbps, -1}, tone, tone, encoder));
        EXPECT_TRUE(encoder.lacksGaplessHeader()) << kbps;
        const std::vector<uint8_t> bytes = test::ReadBytes(path);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find("Info"), std::string::npos);
        const auto decoded = RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -f s16le -");
        EXPECT_GT(decoded.out.size() / 2, tone.size()) << kbps;
    }
}

}  // namespace
}  // namespace sonalto
