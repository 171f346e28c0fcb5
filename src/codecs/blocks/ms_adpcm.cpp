#include <algorithm>
#include <array>

#include "codecs/blocks/adpcm.h"
#include "codecs/wav/little_endian.h"

namespace sonalto {
namespace {

constexpr std::array<int32_t, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                                 768, 614, 512, 409, 307, 230, 230, 230};

constexpr int32_t kHeaderBytesPerChannel = 7;
constexpr int32_t kMinDelta = 16;

struct MsChannel {
    int32_t first;   // coefficient applied to sample1
    int32_t second;  // coefficient applied to sample2
    uint16_t delta;
    int16_t sample1;  // the last sample
    int16_t sample2;  // the one before
};

int16_t ExpandCode(MsChannel& state, uint8_t code) {
    const int32_t signedCode = (code & 8) ? code - 16 : code;
    // Integer division truncates toward zero, as the format's reference decoder does.
    const int32_t predictor = (state.sample1 * state.first + state.sample2 * state.second) / 256;
    const int32_t sample = std::clamp(predictor + signedCode * state.delta, -32768, 32767);
    int32_t delta = static_cast<uint16_t>(state.delta * kAdaptation[code] / 256);
    if (delta < kMinDelta) delta = kMinDelta;
    state.delta = static_cast<uint16_t>(delta);
    state.sample2 = state.sample1;
    state.sample1 = static_cast<int16_t>(sample);
    return state.sample1;
}

}  // namespace

bool CMsAdpcmDecoder::SetFormat(std::span<const uint8_t> description) {
    if (description.size() < kDescriptionHeadBytes) return false;
    const int32_t channels = LoadLe16(description.data() + 2);
    const std::size_t pairs = LoadLe16(description.data() + 20);
    if (channels < 1 || channels > 2 || pairs == 0) return false;
    if (description.size() < kDescriptionHeadBytes + 4 * pairs) return false;
    channels_ = channels;
    samplesPerBlock_ = LoadLe16(description.data() + 18);
    coefficients_.resize(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        const uint8_t* pair = description.data() + kDescriptionHeadBytes + 4 * i;
        coefficients_[i] = {LoadLe16Signed(pair), LoadLe16Signed(pair + 2)};
    }
    return true;
}

int32_t CMsAdpcmDecoder::DecodeBlock(std::span<const uint8_t> block, std::span<int16_t> out) const {
    const std::size_t channels = static_cast<std::size_t>(channels_);
    const std::size_t outValues = channels * samplesPerBlock_;
    // Every block starts with two literal frames, so fewer than two samples cannot be decoded.
    if (channels == 0 || samplesPerBlock_ < 2 || block.size() < kHeaderBytesPerChannel * channels ||
        out.size() < outValues) {
        return 0;
    }
    // Header fields are stored field by field: all predictors, then all deltas, and so on.
    std::array<MsChannel, 2> state{};
    for (std::size_t c = 0; c < channels; ++c) {
        const uint8_t predictor = block[c];
        const CoefficientPair& pair =
            coefficients_[predictor < coefficients_.size() ? predictor : 0];
        state[c].first = pair.first;
        state[c].second = pair.second;
        state[c].delta = LoadLe16(block.data() + channels + 2 * c);
        state[c].sample1 = LoadLe16Signed(block.data() + 3 * channels + 2 * c);
        state[c].sample2 = LoadLe16Signed(block.data() + 5 * channels + 2 * c);
        out[c] = state[c].sample2;
        out[channels + c] = state[c].sample1;
    }
    // Codes follow two per byte, high nibble first; in stereo they alternate between channels.
    const std::size_t codesStart = kHeaderBytesPerChannel * channels;
    for (std::size_t position = 2 * channels; position < outValues; ++position) {
        const std::size_t code = position - 2 * channels;
        const std::size_t byteIndex = codesStart + code / 2;
        MsChannel& channel = state[position % channels];
        if (byteIndex < block.size()) {
            const uint8_t byte = block[byteIndex];
            out[position] = ExpandCode(channel, (code % 2) ? (byte & 0x0F) : (byte >> 4));
        } else {
            out[position] = channel.sample1;
        }
    }
    return static_cast<int32_t>(outValues * 2);
}

}  // namespace sonalto
