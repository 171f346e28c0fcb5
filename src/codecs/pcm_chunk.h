#pragma once

#include <cstdint>

namespace sonalto {

// One MPEG-1 Layer III frame: no source hands over more samples per channel in one read.
inline constexpr int32_t kMaxChunkSamples = 1152;

// Description of a PCM stream. Streams that cross from a source to a sink have one or two
// channels and samples of one of five kinds, each held in its own C type:
//   8 bits     uint8_t, unsigned, 128 = silence
//   16 bits    int16_t
//   24 bits    int32_t holding the 24-bit value (-8388608..8388607), not shifted up
//   32 bits    int32_t
//   float      float (bitsPerSample 32, `floating` set), full scale at -1.0 and 1.0
// Sources deliver their own resolution (a 20-bit source as 24 bits, a 64-bit float one as
// float); 8- and 16-bit streams are exactly what they always were.
struct AudioFormat {
    int32_t channels = -1;
    int32_t sampleRate = -1;
    int32_t bitsPerSample = -1;
    bool floating = false;
};

// The bytes one sample takes in a chunk's buffer: 1, 2 or 4.
inline int32_t HeldSampleBytes(const AudioFormat& format) {
    if (format.floating || format.bitsPerSample > 16) return 4;
    return format.bitsPerSample == 8 ? 1 : 2;
}

// True for the kinds above 16 bits: 24 and 32 bits, float.
inline bool IsWideFormat(const AudioFormat& format) {
    return format.floating || format.bitsPerSample > 16;
}

// True for a sample kind of the table above.
inline bool IsDeliverableWidth(const AudioFormat& format) {
    if (format.floating) return format.bitsPerSample == 32;
    return format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 24 ||
           format.bitsPerSample == 32;
}

// A chunk buffer of one channel, room for kMaxChunkSamples samples of any kind.
inline constexpr int32_t kMaxChunkBytes = kMaxChunkSamples * 4;

// What every source's read fills. The caller owns both buffers, sized for kMaxChunkSamples
// samples of the delivered kind (kMaxChunkBytes holds any); `right` may be null for a mono stream.
// The two channels are never interleaved. The source writes `count` (samples per channel, 0 ends
// the stream for the caller) and sets `endOfStream` to 1 when its input is exhausted; it never
// clears that flag, so the caller sets it to 0 before the first read.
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
// The same for a chunk of any kind of `format`. Wide integers are rounded to the nearest value
// and clamped symmetrically like 16-bit ones; float samples are clamped to full scale.
uint64_t ScaleLevel(void* left, void* right, int32_t count, const AudioFormat& format,
                    float factor);

}  // namespace sonalto
