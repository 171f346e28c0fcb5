/*
 * Carries samples of one channel into double levels and back, so that mixing and conversion can
 * work on one scale for all kinds. ToLevels divides by half the integer range and FromLevels
 * multiplies by it again, rounding once at the end.
 */
#include "codecs/processing/sample_levels.h"

#include <algorithm>
#include <cmath>

namespace sonalto {
namespace {

// The offset goes before scaling: 8-bit 0 becomes (0 - 128) / 128 = -1.0, and 128 becomes 0.
template <typename Sample>
void Scaled(const Sample* in, int32_t count, double offset, double scale, double* out) {
    for (int32_t i = 0; i < count; ++i) out[i] = (static_cast<double>(in[i]) - offset) * scale;
}

// Clamping follows dither and rounding, since either can pass the top: at 16 bits 1.0 gives 32768,
// held to 32767. The offset comes last, moving -128..127 to 0..255 for 8 bits.
template <typename Sample>
void Quantised(const double* in, int32_t count, int32_t bits, double offset, TpdfDither* dither,
               Sample* out) {
    const double top = std::ldexp(1.0, bits - 1);
    for (int32_t i = 0; i < count; ++i) {
        double value = in[i] * top;
        if (dither != nullptr) value += dither->Next();
        const double rounded = std::clamp(std::nearbyint(value), -top, top - 1.0);
        out[i] = static_cast<Sample>(rounded + offset);
    }
}

}  // namespace

void ToLevels(const void* samples, const AudioFormat& format, int32_t count, double* levels) {
    if (format.floating) {
        const auto* in = static_cast<const float*>(samples);
        // A NaN would pass through the later clamp and has no defined integer value, so it becomes
        // silence.
        for (int32_t i = 0; i < count; ++i) levels[i] = std::isnan(in[i]) ? 0.0 : in[i];
        return;
    }
    // A power of two, so the scaling loses nothing: 1 / 32768 for 16 bits.
    const double scale = std::ldexp(1.0, 1 - format.bitsPerSample);
    switch (format.bitsPerSample) {
        case 8:
            Scaled(static_cast<const uint8_t*>(samples), count, 128.0, scale, levels);
            break;
        case 16:
            Scaled(static_cast<const int16_t*>(samples), count, 0.0, scale, levels);
            break;
        // 24-bit samples sit in the low bits of an int32_t, with full scale at 2^23.
        default:
            Scaled(static_cast<const int32_t*>(samples), count, 0.0, scale, levels);
            break;
    }
}

void FromLevels(const double* levels, int32_t count, const AudioFormat& format, TpdfDither* dither,
                void* samples) {
    if (format.floating) {
        auto* out = static_cast<float*>(samples);
        for (int32_t i = 0; i < count; ++i) out[i] = static_cast<float>(levels[i]);
        return;
    }
    switch (format.bitsPerSample) {
        case 8:
            Quantised(levels, count, 8, 128.0, dither, static_cast<uint8_t*>(samples));
            break;
        case 16:
            Quantised(levels, count, 16, 0.0, dither, static_cast<int16_t*>(samples));
            break;
        default:
            // Wide targets are never dithered: they keep what the source had.
            Quantised(levels, count, format.bitsPerSample, 0.0, nullptr,
                      static_cast<int32_t*>(samples));
            break;
    }
}

}  // namespace sonalto
