#pragma once

#include <cstdint>
#include <vector>

#include "audio/pcm_chunk.h"

namespace sonalto {

// Converts chunks between sample rates (libresample, high quality), channel counts (1 or 2)
// and widths (8 or 16 bits). The caller fills `input` and `output`, then calls Open.
class CResampler {
public:
    CResampler() = default;
    virtual ~CResampler();
    CResampler(const CResampler&) = delete;
    CResampler& operator=(const CResampler&) = delete;

    void Open();
    // Converts `count` samples per channel from left/right (of the input width) into
    // outLeft/outRight (of the output width; outRight only for stereo output).
    // The output buffers hold (output rate / input rate + 1) x kMaxChunkSamples samples.
    bool Process(const void* left, const void* right, int32_t count, void* outLeft, void* outRight,
                 int32_t& outCount);
    // At the end of the stream: emits what the filters still hold in their look-ahead, at most
    // the output buffers' capacity per call; outCount 0 when nothing is left. Nothing to do when
    // the rates are equal.
    bool Flush(void* outLeft, void* outRight, int32_t& outCount);

    // Capacity in samples per channel that the output buffers need for a chunk of `inputCount`.
    int32_t OutputCapacity(int32_t inputCount = kMaxChunkSamples) const;

    AudioFormat output;
    AudioFormat input;

private:
    // Filter handles (owned), factor, float and sample buffers that only grow.
};

}  // namespace sonalto
