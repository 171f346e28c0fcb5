#include "convert/target_format.h"

#include <gtest/gtest.h>

#include "codecs/encoders/vorbis_bit_rates.h"
#include "filelist/file_entry.h"

namespace sonalto {
namespace {

bool operator==(const AudioFormat& a, const AudioFormat& b) {
    return a.channels == b.channels && a.sampleRate == b.sampleRate &&
           a.bitsPerSample == b.bitsPerSample;
}

std::string Text(const AudioFormat& f) {
    return std::to_string(f.channels) + "ch " + std::to_string(f.sampleRate) + "Hz " +
           std::to_string(f.bitsPerSample) + "bit";
}

TEST(TargetFormat, WavTargets) {
    struct Case {
        int32_t automatic, rate, channels, bits;  // settings
        AudioFormat source;
        AudioFormat expected;
        bool converts;
    };
    const Case cases[] = {
        {1, 44100, 2, 16, {1, 22050, 16}, {1, 22050, 16}, false},  // mono source stays mono
        {1, 44100, 2, 16, {2, 48000, 16}, {2, 48000, 16}, false},
        {1, 44100, 2, 16, {2, 8000, 8}, {2, 8000, 8}, false},   // an 8-bit WAV source
        {0, 44100, 2, 8, {2, 44100, 16}, {2, 44100, 8}, true},  // width conversion only
        {0, 22050, 2, 16, {2, 44100, 16}, {2, 22050, 16}, true},
        {0, 44100, 1, 16, {2, 44100, 16}, {1, 44100, 16}, true},
        {0, 44100, 2, 16, {2, 44100, 16}, {2, 44100, 16}, false},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.AutoDestWAVEncodingParam = c.automatic;
        settings.WAVSampleRate = c.rate;
        settings.WAVChannelNum = c.channels;
        settings.WAVBitsPerSample = c.bits;
        const AudioFormat chosen = ChooseWavTarget(settings, c.source).pcm;
        SCOPED_TRACE(Text(c.source) + " -> " + Text(chosen));
        EXPECT_TRUE(chosen == c.expected);
        EXPECT_EQ(NeedsConversion(c.source, chosen), c.converts);
    }
}

TEST(TargetFormat, OggTargets) {
    struct Case {
        int32_t automatic, rate, channels, bitRate;  // settings
        AudioFormat source;
        AudioFormat expected;
        int32_t expectedBitRate;
        bool converts;
    };
    const Case cases[] = {
        {1, 44100, 2, 128000, {2, 44100, 16}, {2, 44100, 16}, 128000, false},
        {1, 44100, 2, 128000, {1, 48000, 16}, {1, 48000, 16}, 64000, false},
        {1, 44100, 2, 128000, {2, 22050, 16}, {2, 22050, 16}, 64000, false},
        {1, 44100, 2, 128000, {2, 32000, 16}, {2, 32000, 16}, 64000, false},
        {1, 44100, 2, 128000, {1, 11025, 16}, {1, 11025, 16}, 16000, false},
        {1, 44100, 2, 128000, {2, 8000, 16}, {2, 8000, 16}, 32000, false},
        // An 8-bit stereo WAV source is widened, and the channel setting is not used.
        {1, 44100, 1, 128000, {2, 44100, 8}, {2, 44100, 16}, 128000, true},
        // A mono source to a stereo setting is converted.
        {0, 44100, 2, 96000, {1, 44100, 16}, {2, 44100, 16}, 96000, true},
        {0, 44100, 2, 96000, {2, 44100, 16}, {2, 44100, 16}, 96000, false},
        {0, 32000, 2, 96000, {2, 44100, 16}, {2, 32000, 16}, 96000, true},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.AutoDestOGGEncodingParam = c.automatic;
        settings.OGGSampleRate = c.rate;
        settings.OGGChannels = c.channels;
        settings.OGGBitRate = c.bitRate;
        const OggTarget chosen = ChooseOggTarget(settings, c.source);
        SCOPED_TRACE(Text(c.source) + " -> " + Text(chosen.pcm));
        EXPECT_TRUE(chosen.pcm == c.expected);
        EXPECT_EQ(chosen.nominalBitRate, c.expectedBitRate);
        EXPECT_EQ(NeedsConversion(c.source, chosen.pcm), c.converts);
    }
}

// Where libvorbis refuses the rule's bit rate but takes others, the chosen one is the nearest it
// takes: one bit/s further towards the rule is refused.
TEST(TargetFormat, AutomaticOggTakesTheNearestBitRateLibvorbisAccepts) {
    AppSettings settings;
    settings.AutoDestOGGEncodingParam = 1;
    // 8 kHz and 11025 Hz stereo: the rule's 32 kbit/s is within range; mono 8 kHz at 16 too.
    for (const int32_t channels : {1, 2}) {
        const OggTarget chosen = ChooseOggTarget(settings, {channels, 8000, 16});
        EXPECT_EQ(chosen.nominalBitRate, channels * 16000);
        EXPECT_FALSE(chosen.quality);
    }
    // Above 50 kHz libvorbis has no bit-rate set-up at all: quality mode, at the quality it gives
    // the rule's bit rate at 48 kHz (128 kbit/s stereo is quality 0.4 there).
    for (const int32_t rate : {88200, 96000, 192000}) {
        SCOPED_TRACE(rate);
        EXPECT_FALSE(NearestVorbisBitRate(rate, 2, 128000));
        const OggTarget chosen = ChooseOggTarget(settings, {2, rate, 16});
        ASSERT_TRUE(chosen.quality);
        EXPECT_NEAR(*chosen.quality, 0.4f, 0.01f);
    }
    // A refused bit rate where a range exists: 200 kbit/s mono at 8 kHz is above it.
    const auto nearest = NearestVorbisBitRate(8000, 1, 200000);
    ASSERT_TRUE(nearest);
    EXPECT_TRUE(VorbisAcceptsBitRate(8000, 1, *nearest));
    EXPECT_FALSE(VorbisAcceptsBitRate(8000, 1, *nearest + 1));
    const auto lowest = NearestVorbisBitRate(8000, 1, 1000);
    ASSERT_TRUE(lowest);
    EXPECT_TRUE(VorbisAcceptsBitRate(8000, 1, *lowest));
    EXPECT_FALSE(VorbisAcceptsBitRate(8000, 1, *lowest - 1));
    // Where the rule is accepted it stays.
    EXPECT_EQ(ChooseOggTarget(settings, {2, 48000, 16}).nominalBitRate, 128000);
}

// Quality mode takes the configured quality on libvorbis's scale, with the configured rate and
// channels; automatic mode ignores it.
TEST(TargetFormat, OggQualityMode) {
    struct Case {
        int32_t automatic, quality;
        std::optional<float> expected;
    };
    const Case cases[] = {{0, -1, -0.1f},
                          {0, 3, 0.3f},
                          {0, 10, 1.0f},
                          {0, 42, 1.0f},  // a hand-edited store: bounded
                          {1, 3, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        AppSettings settings;
        settings.AutoDestOGGEncodingParam = c.automatic;
        settings.OGGQualityMode = 1;
        settings.OGGQuality = c.quality;
        settings.OGGSampleRate = 32000;
        settings.OGGChannels = 1;
        const OggTarget chosen = ChooseOggTarget(settings, {2, 44100, 16});
        ASSERT_EQ(chosen.quality.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(*chosen.quality, *c.expected, 1e-6);
            EXPECT_TRUE(chosen.pcm == (AudioFormat{1, 32000, 16}));
        }
    }
}

TEST(TargetFormat, Mp3TargetsLeaveRateAndChannelsToTheEncoder) {
    struct Case {
        int32_t automatic, vbrMode;
        AudioFormat source;
        int32_t outputRate, bitRate;
        std::optional<int32_t> mode, vbrQuality;
    };
    const Case cases[] = {
        {1, 0, {2, 44100, 16}, 44100, 128, std::nullopt, std::nullopt},
        {1, 0, {2, 48000, 16}, 48000, 128, std::nullopt, std::nullopt},
        {1, 0, {1, 48000, 16}, 48000, 64, std::nullopt, std::nullopt},
        {1, 0, {2, 22050, 16}, 22050, 64, std::nullopt, std::nullopt},
        {1, 0, {2, 11025, 16}, 11025, 32, std::nullopt, std::nullopt},
        {1, 0, {1, 8000, 16}, 8000, 16, std::nullopt, std::nullopt},
        // Rates MPEG audio lacks: the nearest MPEG rate, and the rule's bit rate for it (22000
        // Hz is no longer taken below the 22050 boundary).
        {1, 0, {1, 22000, 16}, 22050, 32, std::nullopt, std::nullopt},
        {1, 0, {2, 46000, 16}, 44100, 128, std::nullopt, std::nullopt},
        {1, 0, {2, 40000, 16}, 44100, 128, std::nullopt, std::nullopt},
        {1, 0, {2, 19000, 16}, 16000, 32, std::nullopt, std::nullopt},
        {1, 0, {1, 6000, 16}, 8000, 16, std::nullopt, std::nullopt},
        {1, 0, {2, 96000, 16}, 48000, 128, std::nullopt, std::nullopt},
        // Automatic mode stays at a bit rate whatever the VBR setting.
        {1, 1, {2, 44100, 16}, 44100, 128, std::nullopt, std::nullopt},
        {0, 0, {2, 44100, 16}, 22050, 96, 3, std::nullopt},
        {0, 1, {2, 44100, 16}, 22050, 96, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.source));
        AppSettings settings;
        settings.AutoDestMP3EncodingParam = c.automatic;
        settings.MP3SampleRate = 22050;
        settings.MP3BitRate = 96;
        settings.MP3ChannelMode = 3;
        settings.MP3VbrMode = c.vbrMode;
        settings.MP3VbrQuality = 5;
        const Mp3Target chosen = ChooseMp3Target(settings, c.source);
        EXPECT_TRUE(chosen.pcm == (AudioFormat{c.source.channels, c.source.sampleRate, 16}));
        EXPECT_EQ(chosen.outputRate, c.outputRate);
        EXPECT_EQ(chosen.bitRate, c.bitRate);
        EXPECT_EQ(chosen.mode, c.mode);
        EXPECT_EQ(chosen.vbrQuality, c.vbrQuality);
    }
    // An 8-bit WAV source is widened for the encoder.
    AppSettings settings;
    EXPECT_TRUE(NeedsConversion({2, 44100, 8}, ChooseMp3Target(settings, {2, 44100, 8}).pcm));
}

TEST(TargetFormat, LevelFactorPerTarget) {
    struct Case {
        FormatCode target;
        int32_t on, percent;
        std::optional<float> factor;
    };
    const Case cases[] = {
        {FORMAT_WAV, 1, 100, std::nullopt},  // 100 means unchanged even when switched on
        {FORMAT_WAV, 0, 250, std::nullopt},
        {FORMAT_WAV, 1, 250, 250 * 0.01f},  // single precision, as the percent times 0.01
        {FORMAT_OGG, 1, 10, 10 * 0.01f},
        {FORMAT_MP3, 1, 3000, 3000 * 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " " + std::to_string(c.percent));
        AppSettings settings;
        // Only the target's own pair of settings counts.
        settings.AmplifyWAV = settings.AmplifyOGG = settings.AmplifyMP3 = 1;
        settings.AmplifyWAVCoeff = settings.AmplifyOGGCoeff = settings.AmplifyMP3Coeff = 50;
        int32_t& on = c.target == FORMAT_WAV   ? settings.AmplifyWAV
                      : c.target == FORMAT_OGG ? settings.AmplifyOGG
                                               : settings.AmplifyMP3;
        int32_t& percent = c.target == FORMAT_WAV   ? settings.AmplifyWAVCoeff
                           : c.target == FORMAT_OGG ? settings.AmplifyOGGCoeff
                                                    : settings.AmplifyMP3Coeff;
        on = c.on;
        percent = c.percent;
        EXPECT_EQ(LevelFactor(settings, c.target), c.factor);
    }
}

}  // namespace
}  // namespace sonalto
