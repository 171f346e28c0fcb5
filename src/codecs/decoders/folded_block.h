#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "codecs/pcm_chunk.h"

namespace sonalto {

// One decoded block, already folded to left and right samples of one kind (int16_t, or int32_t
// for wider ones), handed out kMaxChunkSamples at a time. Decoders whose library returns blocks
// of any size (a FLAC frame, an Opus read) fill one and drain it across several reads.
template <typename Sample>
class BasicFoldedBlock {
  public:
    // Makes room for `count` samples; once the caller has written them all are pending.
    void Refill(std::size_t count) {
        left_.resize(count);
        right_.resize(count);
        position_ = 0;
        pending_ = count;
    }
    void Clear() { Refill(0); }

    Sample& left(std::size_t i) { return left_[i]; }
    Sample& right(std::size_t i) { return right_[i]; }
    bool drained() const { return pending_ == 0; }

    // Copies the next pending samples into the chunk (the right channel only for a stereo
    // stream whose caller gave a right buffer), or marks the chunk's end of stream when none
    // are left.
    void HandOut(PcmChunk& chunk, bool stereo) {
        if (drained()) {
            chunk.count = 0;
            chunk.endOfStream = 1;
            return;
        }
        const std::size_t count = std::min<std::size_t>(pending_, kMaxChunkSamples);
        std::memcpy(chunk.left, left_.data() + position_, count * sizeof(Sample));
        if (chunk.right != nullptr && stereo) {
            std::memcpy(chunk.right, right_.data() + position_, count * sizeof(Sample));
        }
        position_ += count;
        pending_ -= count;
        chunk.count = static_cast<int32_t>(count);
    }

  private:
    std::vector<Sample> left_;
    std::vector<Sample> right_;
    std::size_t position_ = 0;
    std::size_t pending_ = 0;  // samples not yet handed out, from position_
};

using FoldedBlock = BasicFoldedBlock<int16_t>;
using WideFoldedBlock = BasicFoldedBlock<int32_t>;

}  // namespace sonalto
