#include "convert/pcm_tally.h"

namespace sonalto {
namespace {

constexpr uint64_t kPrime = 0x100000001b3ULL;  // FNV-1a's, odd: multiplying by it is a bijection

template <typename Sample>
uint64_t Fold(uint64_t digest, const Sample* left, const Sample* right, int32_t count) {
    using Unsigned = std::make_unsigned_t<Sample>;
    constexpr int kShift = 8 * sizeof(Sample);
    for (int32_t i = 0; i < count; ++i) {
        uint64_t frame = static_cast<Unsigned>(left[i]);
        if (right != nullptr)
            frame |= static_cast<uint64_t>(static_cast<Unsigned>(right[i])) << kShift;
        digest = (digest ^ frame) * kPrime;
    }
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

}  // namespace sonalto
