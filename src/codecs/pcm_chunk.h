#pragma once

#include <cstdint>

namespace sonalto {

// One MPEG-1 Layer III frame: no source hands over more samples per channel in one read.
inline constexpr int32_t kMaxChunkSamples = 1152;

// Description of a PCM stream. Streams that cross from a source to a sink have one or two
// channels and 8-bit (unsigned, 128 = silence) or 16-bit (signed) samples.
struct AudioFormat {
    int32_t channels = -1;
    int32_t sampleRate = -1;
    int32_t bitsPerSample = -1;
};

// What every source's read fills. The caller owns both buffers, sized for kMaxChunkSamples
// samples of the delivered width; `right` may be null for a mono stream. The two channels are
// never interleaved. The source writes `count` (samples per channel, 0 ends the stream for the
// caller) and sets `endOfStream` to 1 when its input is exhausted; it never clears that flag,
// so the caller sets it to 0 before the first read.
struct PcmChunk {
    void* left = nullptr;
    void* right = nullptr;
    int32_t count = 0;
    int32_t endOfStream = 0;
};

// Level change in place: each sample times `factor`, truncated toward zero and clamped.
// The right buffer is touched only when `channels` is exactly 2.
// Returns the number of samples (of both channels) whose product fell outside the sample range
// and was clamped.
uint64_t ScaleLevel8(uint8_t* left, uint8_t* right, int32_t count, int32_t channels, float factor);
uint64_t ScaleLevel16(int16_t* left, int16_t* right, int32_t count, int32_t channels, float factor);

}  // namespace sonalto
