#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pcm_chunk.h"
#include "support/raw_samples.h"
#include "support/scratch_files.h"

namespace sonalto::test {

inline std::string StreamFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/stream/" + name;
}

template <typename Sample>
struct BasicDecodedStream {
    std::vector<Sample> interleaved;  // one or two channels
    std::vector<int32_t> counts;      // per read
    bool lastResult = true;
    int32_t endOfStream = 0;
    bool monoWroteRight = false;  // a mono stream must leave the right buffer alone
};
using DecodedStream = BasicDecodedStream<int16_t>;

// Reads until a count of 0, interleaving `channels` (1 or 2) channels; gives up after
// `maxReads` so a decoder that never ends fails the test instead of hanging it.
// `Sample` is the kind the decoder delivers (int32_t for 24 and 32 bits, float).
template <typename Sample = int16_t, typename Decoder>
BasicDecodedStream<Sample> DecodeAll(Decoder& decoder, int channels, int maxReads = 100000) {
    BasicDecodedStream<Sample> out;
    constexpr auto kUntouched = static_cast<Sample>(0x5A5A);
    std::vector<Sample> left(kMaxChunkSamples), right(kMaxChunkSamples, kUntouched);
    for (int reads = 0; reads < maxReads; ++reads) {
        PcmChunk chunk{left.data(), right.data(), 0, 0};
        out.lastResult = decoder.Read(chunk);
        if (channels == 1 && right[0] != kUntouched) out.monoWroteRight = true;
        out.endOfStream = chunk.endOfStream;
        if (chunk.count <= 0) return out;
        out.counts.push_back(chunk.count);
        for (int32_t i = 0; i < chunk.count; ++i) {
            out.interleaved.push_back(left[i]);
            if (channels == 2) out.interleaved.push_back(right[i]);
        }
    }
    ADD_FAILURE() << "stream did not end after " << maxReads << " reads";
    return out;
}

}  // namespace sonalto::test
