/*
 * Applies a gain factor to PCM samples in place and counts the samples that hit the limits.
 * ScaleLevel picks the routine from the format: 8 and 16 bits go through their own public
 * functions, wider kinds through ScaleOne to the integer or float loop. Each loop handles one
 * channel, so the public functions run it on the left buffer, then on the right one for stereo,
 * and add the two counts.
 */
#include <algorithm>
#include <cmath>

#include "codecs/pcm_chunk.h"

namespace sonalto {
namespace {

// Unsigned samples are centred on zero for the multiplication and moved back afterwards. With
// factor 2, sample 200 becomes 72, then 144, which counts as clipped and is held at 127, stored as
// 255.
uint64_t Scale8(uint8_t* samples, int32_t count, float factor) {
    uint64_t clipped = 0;
    for (int32_t i = 0; i < count; ++i) {
        const float product = static_cast<float>(static_cast<int>(samples[i]) - 128) * factor;
        // The upper test is 128, not 127, because 127.5 would truncate to 127 anyway and loses
        // nothing to the clamp.
        clipped += (product < -128.0f || product >= 128.0f) ? 1 : 0;
        const int scaled = static_cast<int>(std::clamp(product, -128.0f, 127.0f));
        samples[i] = static_cast<uint8_t>(scaled + 128);
    }
    return clipped;
}

// The lower bound is -32767, not -32768: the scaled signal stays symmetric.
// A product that truncation brings back into range (32767.5) is not clipped.
uint64_t Scale16(int16_t* samples, int32_t count, float factor) {
    uint64_t clipped = 0;
    for (int32_t i = 0; i < count; ++i) {
        const float product = static_cast<float>(samples[i]) * factor;
        clipped += (product <= -32768.0f || product >= 32768.0f) ? 1 : 0;
        const float clamped = std::clamp(product, -32767.0f, 32767.0f);
        samples[i] = static_cast<int16_t>(clamped);
    }
    return clipped;
}

// 24- and 32-bit integers: products in double keep every bit of a 32-bit sample.
uint64_t ScaleWide(int32_t* samples, int32_t count, int32_t bits, float factor) {
    // For 24 bits top is 8388608 and most is 8388607. A product of exactly -top is within the
    // sample range and is not counted, yet it is stored as -most to keep the signal symmetric.
    const double top = std::ldexp(1.0, bits - 1);
    const double most = top - 1.0;
    uint64_t clipped = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Rounding comes before the range test, so 8388607.4 becomes 8388607 and does not count as
        // clipped at 24 bits.
        const double product = std::nearbyint(static_cast<double>(samples[i]) * factor);
        clipped += (product < -top || product > most) ? 1 : 0;
        samples[i] = static_cast<int32_t>(std::clamp(product, -most, most));
    }
    return clipped;
}

// Full scale itself is allowed: a product of exactly 1.0 or -1.0 passes uncounted.
uint64_t ScaleFloat(float* samples, int32_t count, float factor) {
    uint64_t clipped = 0;
    for (int32_t i = 0; i < count; ++i) {
        const float product = samples[i] * factor;
        clipped += (product < -1.0f || product > 1.0f) ? 1 : 0;
        samples[i] = std::clamp(product, -1.0f, 1.0f);
    }
    return clipped;
}

// Expects a wide format: both branches step through the buffer four bytes at a time, which would
// misread 8- or 16-bit samples.
uint64_t ScaleOne(void* samples, int32_t count, const AudioFormat& format, float factor) {
    if (format.floating) return ScaleFloat(static_cast<float*>(samples), count, factor);
    return ScaleWide(static_cast<int32_t*>(samples), count, format.bitsPerSample, factor);
}

}  // namespace

uint64_t ScaleLevel(void* left, void* right, int32_t count, const AudioFormat& format,
                    float factor) {
    if (format.bitsPerSample == 8) {
        return ScaleLevel8(static_cast<uint8_t*>(left), static_cast<uint8_t*>(right), count,
                           format.channels, factor);
    }
    if (!IsWideFormat(format)) {
        return ScaleLevel16(static_cast<int16_t*>(left), static_cast<int16_t*>(right), count,
                            format.channels, factor);
    }
    if (count <= 0) return 0;
    uint64_t clipped = ScaleOne(left, count, format, factor);
    // A stereo format with a null right buffer is accepted, and then the left channel alone is
    // scaled.
    if (format.channels == 2 && right) clipped += ScaleOne(right, count, format, factor);
    return clipped;
}

uint64_t ScaleLevel8(uint8_t* left, uint8_t* right, int32_t count, int32_t channels, float factor) {
    if (count <= 0) return 0;
    uint64_t clipped = Scale8(left, count, factor);
    if (channels == 2 && right) clipped += Scale8(right, count, factor);
    return clipped;
}

uint64_t ScaleLevel16(int16_t* left, int16_t* right, int32_t count, int32_t channels,
                      float factor) {
    if (count <= 0) return 0;
    uint64_t clipped = Scale16(left, count, factor);
    if (channels == 2 && right) clipped += Scale16(right, count, factor);
    return clipped;
}

}  // namespace sonalto
