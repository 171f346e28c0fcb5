#include "convert/pcm_tally.h"

#include <type_traits>

namespace sonalto {
namespace {

// The digest is a polynomial in an odd factor: digest * kFactor + Spread(frame) per frame,
// modulo 2^64. Multiplying by an odd number and adding are bijections of the state, so one
// frame changed anywhere changes the digest; and a run of n frames moves what came before it by
// kFactor^n, which is what lets tallies of stretches combine.
constexpr uint64_t kFactor = 0x100000001b3ULL;

// A bijection of 64 bits that spreads a frame over the whole word (an odd multiplier moves its
// bits up, the shift folds the high half back), so that frames that differ little do not
// cancel each other out in the sum.
constexpr uint64_t Spread(uint64_t frame) {
    frame *= 0x9e3779b97f4a7c15ULL;
    return frame ^ (frame >> 32);
}

uint64_t FactorToThe(uint64_t power) {
    uint64_t result = 1;
    for (uint64_t base = kFactor; power > 0; power >>= 1, base *= base) {
        if ((power & 1) != 0) result *= base;
    }
    return result;
}

template <typename Sample>
uint64_t FrameAt(const Sample* left, const Sample* right, int32_t i) {
    using Unsigned = std::make_unsigned_t<Sample>;
    constexpr int kShift = 8 * sizeof(Sample);
    uint64_t frame = static_cast<Unsigned>(left[i]);
    if (right != nullptr) frame |= static_cast<uint64_t>(static_cast<Unsigned>(right[i])) << kShift;
    return frame;
}

template <typename Sample>
uint64_t Fold(uint64_t digest, const Sample* left, const Sample* right, int32_t count) {
    // Four frames a step, the same sum as one at a time: the step waits on one multiplication
    // of the digest instead of four.
    constexpr uint64_t kFactor2 = kFactor * kFactor;
    constexpr uint64_t kFactor3 = kFactor2 * kFactor;
    constexpr uint64_t kFactor4 = kFactor2 * kFactor2;
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint64_t four = Spread(FrameAt(left, right, i)) * kFactor3 +
                              Spread(FrameAt(left, right, i + 1)) * kFactor2 +
                              Spread(FrameAt(left, right, i + 2)) * kFactor +
                              Spread(FrameAt(left, right, i + 3));
        digest = digest * kFactor4 + four;
    }
    for (; i < count; ++i) digest = digest * kFactor + Spread(FrameAt(left, right, i));
    return digest;
}

}  // namespace

void PcmTally::Add(const void* left, const void* right, int32_t count, const AudioFormat& format) {
    if (count <= 0 || left == nullptr) return;
    const bool stereo = format.channels == 2 && right != nullptr;
    if (format.bitsPerSample == 8) {
        digest_ = Fold(digest_, static_cast<const uint8_t*>(left),
                       stereo ? static_cast<const uint8_t*>(right) : nullptr, count);
    } else if (HeldSampleBytes(format) == 4) {
        // 24 and 32 bits and float by their bit patterns: a float's too, so that -0 and NaN
        // count as what they are.
        digest_ = Fold(digest_, static_cast<const int32_t*>(left),
                       stereo ? static_cast<const int32_t*>(right) : nullptr, count);
    } else {
        digest_ = Fold(digest_, static_cast<const int16_t*>(left),
                       stereo ? static_cast<const int16_t*>(right) : nullptr, count);
    }
    samples_ += static_cast<uint64_t>(count);
}

void PcmTally::Append(const PcmTally& next) {
    // `next` began at kStart where this tally's digest stood: the difference is carried through
    // its frames.
    digest_ = next.digest_ + (digest_ - kStart) * FactorToThe(next.samples_);
    samples_ += next.samples_;
}

}  // namespace sonalto
