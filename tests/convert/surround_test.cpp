// Sources of more than two channels: their front left and right, or (DownmixSurround) the whole
// layout mixed to stereo, compared with what ffmpeg makes of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "codecs/processing/stereo_downmix.h"
#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::ScopedFolder;

std::string RealWorld(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/realworld/" + name;
}

std::vector<int16_t> Ffmpeg(const std::string& path, const std::string& options) {
    const test::CommandResult decoded =
        test::RunCommand("ffmpeg -nostdin -v error -i " + test::ShellQuote(path) + " " + options +
                         " -f s16le -acodec pcm_s16le -");
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    return test::Samples16(decoded.out);
}

struct Difference {
    int largest = 0;
    double rms = 0;
};

// Over the samples both have: ffmpeg's own Vorbis decoder may end a stream a little differently.
Difference Compare(const std::vector<int16_t>& ours, const std::vector<int16_t>& theirs) {
    Difference difference;
    const std::size_t count = std::min(ours.size(), theirs.size());
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int d = ours[i] - theirs[i];
        difference.largest = std::max(difference.largest, std::abs(d));
        sum += double(d) * d;
    }
    difference.rms = count ? std::sqrt(sum / double(count)) : 0;
    return difference;
}

TEST(StereoDownmix, FiveOneUsesTheItuCoefficientsScaledNotToClip) {
    // WAV order FL FR FC LFE BL BR: each side sums 1 + 0.7071 + 0.7071 = 2.4142 before scaling.
    const StereoDownmix mix(WavSpeakers(0, 6));
    const float front = 1 / 2.41421f;
    const float minus3dB = 0.70711f / 2.41421f;
    const float left[] = {front, 0, minus3dB, 0, minus3dB, 0};
    const float right[] = {0, front, minus3dB, 0, 0, minus3dB};
    for (std::size_t channel = 0; channel < 6; ++channel) {
        EXPECT_NEAR(mix.leftGain(channel), left[channel], 1e-4);
        EXPECT_NEAR(mix.rightGain(channel), right[channel], 1e-4);
    }
    // Vorbis order FL FC FR RL RR LFE gives the same mix; a mask names the speakers.
    const StereoDownmix vorbis(VorbisSpeakers(6));
    EXPECT_NEAR(vorbis.leftGain(1), minus3dB, 1e-4);
    EXPECT_NEAR(vorbis.rightGain(2), front, 1e-4);
    EXPECT_EQ(vorbis.leftGain(5), 0);
    EXPECT_EQ(WavSpeakers(0x60F, 6), (std::vector<uint32_t>{1, 2, 4, 8, 0x200, 0x400}));
    // Full scale on every channel stays within full scale.
    const int16_t loud[6] = {32767, 32767, 32767, 32767, 32767, 32767};
    float l = 0, r = 0;
    mix.Mix(loud, l, r);
    EXPECT_LE(l, 32767.5f);
    EXPECT_LE(r, 32767.5f);
    EXPECT_EQ(VorbisFrontPair(4), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(VorbisFrontPair(6), (std::pair<int, int>{0, 2}));
}

// The 5.1 fixtures converted to WAV, against ffmpeg: the front pair without the mix, ffmpeg's
// own "-ac 2" with it.
TEST(Surround, FrontPairOrMixMatchFfmpeg) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    const struct {
        const char* file;
        FormatCode format;
        int32_t downmix;
        const char* ffmpegOptions;
        int largest;  // in 16-bit steps
    } cases[] = {
        {"surround51.wav", FORMAT_WAV, 0, "-af 'pan=stereo|c0=FL|c1=FR'", 0},
        // ffmpeg decodes Vorbis with its own decoder, in floating point.
        {"surround51.ogg", FORMAT_OGG, 0, "-af 'pan=stereo|c0=FL|c1=FR'", 2},
        {"surround51.wav", FORMAT_WAV, 1, "-ac 2", 1},
        {"surround51.ogg", FORMAT_OGG, 1, "-ac 2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.downmix ? " mixed" : " fronts"));
        ScopedFolder out;
        AppSettings settings;
        settings.ConvertAllPairs = 1;
        settings.DownmixSurround = c.downmix;
        RecordingMonitor monitor;
        ASSERT_TRUE(
            ConvertFile(c.format, FORMAT_WAV, settings, RealWorld(c.file), out / "t.wav", monitor));
        const test::WavFile wav = test::ReadWav(out / "t.wav");
        ASSERT_EQ(wav.channels, 2);
        const std::vector<int16_t> ours = test::Samples16(wav.data);
        const std::vector<int16_t> theirs = Ffmpeg(RealWorld(c.file), c.ffmpegOptions);
        EXPECT_EQ(ours.size(), 2u * 4800);  // 0.1 s at 48 kHz
        EXPECT_NEAR(double(theirs.size()), double(ours.size()), c.format == FORMAT_OGG ? 2048 : 0);
        const Difference d = Compare(ours, theirs);
        std::printf("%s %s: %zu/%zu values, largest difference %d, rms %.3f\n", c.file,
                    c.downmix ? "mix vs ffmpeg -ac 2" : "fronts vs ffmpeg pan FL/FR", ours.size(),
                    theirs.size(), d.largest, d.rms);
        EXPECT_LE(d.largest, c.largest);
    }
}

}  // namespace
}  // namespace sonalto
