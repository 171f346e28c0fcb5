#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace sonalto {

// The values the options pages offer for each target format, in the order they are listed.
inline constexpr int32_t kMp3BitRates[] = {8,  16,  24,  32,  40,  48,  56,  64,  80,
                                           96, 112, 128, 144, 160, 192, 224, 256, 320};
inline constexpr int32_t kOggBitRates[] = {8,   16,  24,  32,  40,  48,  56,  64,  80,  96,
                                           112, 128, 144, 160, 192, 224, 256, 320, 400, 480};
// MP3 and OGG targets: the MPEG sample rates, which Vorbis takes as well.
inline constexpr int32_t kEncoderSampleRates[] = {8000,  11025, 12000, 16000, 22050,
                                                  24000, 32000, 44100, 48000};
inline constexpr int32_t kWavSampleRates[] = {6000,  8000,  11025, 12000, 16000, 22050,
                                              24000, 32000, 44100, 48000, 88200, 96000};
// The stored WAV widths: bits of integer PCM, and kWavFloatSamples for 32-bit float.
inline constexpr int32_t kWavFloatSamples = -32;
inline constexpr int32_t kWavSampleWidths[] = {8, 16, 24, 32, kWavFloatSamples};

// What a stored WAV width writes: 8, 16, 24 or 32-bit integers or float; any other value, as
// before there were more than two widths, 16 bits.
struct WavSampleWidth {
    int32_t bits = 16;
    bool floating = false;
};
inline WavSampleWidth WavSampleWidthOf(int32_t stored) {
    if (stored == kWavFloatSamples) return {32, true};
    if (stored == 8 || stored == 24 || stored == 32) return {stored, false};
    return {};
}
// FLAC targets: the WAV rates and the two studio rates above them; 16 or 24 bits.
inline constexpr int32_t kFlacSampleRates[] = {6000,  8000,  11025, 12000, 16000, 22050,  24000,
                                               32000, 44100, 48000, 88200, 96000, 176400, 192000};
inline constexpr int32_t kFlacSampleWidths[] = {16, 24};
// libFLAC's compression levels, 0 (fastest) to 8 (smallest); 5 is the flac tool's default.
inline constexpr std::array<int32_t, 9> kFlacCompressionLevels = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// Opus: the usual steps from speech to music, kbit/s for the whole stream; every Opus stream
// decodes at 48 kHz, so its one sample rate.
inline constexpr int32_t kOpusBitRates[] = {6,  8,  12,  16,  24,  32,  40,  48,  56, 64,
                                            80, 96, 112, 128, 144, 160, 192, 224, 256};
inline constexpr int32_t kOpusSampleRates[] = {48000};

// The quality steps of the two encoders' quality modes, as stored and as the pages list them:
// Vorbis quality -1 (smallest) to 10 (best), LAME's VBR quality 0 (best) to 9 (smallest).
inline constexpr std::array<int32_t, 12> kOggQualities = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
inline constexpr std::array<int32_t, 10> kMp3VbrQualities = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The quality libvorbis takes (-0.1 to 1.0) for a stored Vorbis quality, bounded to -1..10.
float VorbisQualityOfSetting(int32_t quality);

// About the average bit rate (kbit/s) of 44.1 kHz stereo music at a quality, as the encoders'
// documentation states it; the page's labels show it, the encoders never use it.
int32_t ApproxVorbisQualityKbps(int32_t quality);
int32_t ApproxLameVbrKbps(int32_t quality);

// The bit rates (kbit/s) an encoder accepts at a sample rate, both ends included.
struct BitRateLimits {
    int32_t lowest = INT32_MIN;
    int32_t highest = INT32_MAX;

    int32_t Clamp(int32_t kbps) const {
        return kbps < lowest ? lowest : (kbps > highest ? highest : kbps);
    }
    bool Allows(int32_t kbps) const { return kbps >= lowest && kbps <= highest; }
};

// MPEG-1, MPEG-2 and MPEG-2.5 bit rates: up to 64 kbit/s at 8 to 12 kHz, up to 160 at 16 to
// 24 kHz, from 32 at 32 to 48 kHz. Any other rate has no limits.
BitRateLimits MpegBitRateLimits(int32_t sampleRate);

// The nominal bit rates libvorbis sets up at a sample rate, for one or two channels. Any other
// rate has no limits.
BitRateLimits VorbisBitRateLimits(int32_t sampleRate, bool mono);

// `value` when the list holds it; otherwise the list's item nearest to it among those `limits`
// allow (the lower of two equally near), or among all items when the limits allow none. A
// hand-edited store may hold anything, and the nearest item keeps a target close to what was
// meant where the first item (8 kbit/s, 6000 Hz) would ruin it.
int32_t NearestListItem(std::span<const int32_t> list, int32_t value, BitRateLimits limits = {});

}  // namespace sonalto
