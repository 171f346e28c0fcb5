#pragma once

#include <cstdint>

#include "codecs/pcm_chunk.h"

namespace sonalto {

// Triangular (TPDF) dither of one step peak to peak either side: the sum of two independent
// uniform values of half a step each. Added before rounding to fewer bits, it turns the
// rounding error into a steady noise floor (about -96 dBFS at 16 bits) that no longer follows
// the signal. The generator is a plain xorshift seeded the same for every file, so a
// conversion gives the same file every time it runs.
class TpdfDither {
  public:
    // A value in (-1, 1) steps, triangular around 0.
    double Next() { return Uniform() + Uniform(); }

  private:
    double Uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The top 32 bits, to [-0.5, 0.5).
        return static_cast<double>(state_ >> 32) * (1.0 / 4294967296.0) - 0.5;
    }

    uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// Samples of any kind of `format` (one channel) as levels at full scale 1.0: exact for every
// integer width (a double holds 32 bits), 8-bit offset by its 128.
void ToLevels(const void* samples, const AudioFormat& format, int32_t count, double* levels);

// Levels back to samples of `format`: float as it is (a float target may exceed full scale);
// integers rounded to the nearest value and clamped to the range. With `dither`, an 8- or
// 16-bit result gets its triangular dither before the rounding.
void FromLevels(const double* levels, int32_t count, const AudioFormat& format, TpdfDither* dither,
                void* samples);

}  // namespace sonalto
