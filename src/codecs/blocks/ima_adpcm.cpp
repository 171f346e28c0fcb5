/*
 * Decodes IMA ADPCM blocks to 16-bit samples. SetFormat must succeed first, as DecodeBlock takes
 * the channel count and block length from it. Each channel's state starts from its header in the
 * block and ExpandCode advances it code by code, so nothing carries over and blocks can be decoded
 * in any order.
 */
#include <algorithm>
#include <array>

#include "codecs/blocks/adpcm.h"
#include "codecs/wav/little_endian.h"

namespace sonalto {
namespace {

constexpr std::array<int32_t, 89> kStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// The low three bits of a code are its magnitude: 0 to 3 shrink the step, 4 to 7 enlarge it. Bit 3
// is the sign, so both halves are alike.
constexpr std::array<int32_t, 16> kIndexAdjust = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                  -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int32_t kMaxStepIndex = 88;
constexpr int32_t kHeaderBytesPerChannel = 4;
// Each channel owns 4 consecutive bytes (8 codes) of every group in turn.
constexpr int32_t kGroupBytesPerChannel = 4;
constexpr int32_t kCodesPerGroup = 8;

struct ImaChannel {
    int32_t sample;
    int32_t stepIndex;
};

// Adds up the parts of the step chosen by the code's bits. Each shift truncates separately, so
// folding them into one multiplication would change the output. At index 0 (step 7), code 5 gives
// 0 + 1 + 7 = 8 and moves the index to 4. The code must be within 0..15.
int32_t ExpandCode(ImaChannel& state, uint8_t code) {
    const int32_t step = kStepTable[state.stepIndex];
    int32_t diff = step >> 3;
    if (code & 1) diff += step >> 2;
    if (code & 2) diff += step >> 1;
    if (code & 4) diff += step;
    if (code & 8) diff = -diff;
    state.sample = std::clamp(state.sample + diff, -32768, 32767);
    state.stepIndex = std::clamp(state.stepIndex + kIndexAdjust[code], 0, kMaxStepIndex);
    return state.sample;
}

}  // namespace

bool CImaAdpcmDecoder::SetFormat(std::span<const uint8_t> description) {
    if (description.size() < kDescriptionBytes) return false;
    const int32_t channels = LoadLe16(description.data() + 2);
    if (channels < 1 || channels > 2) return false;
    // Stored only after the checks, so a refused description leaves the earlier format in force.
    channels_ = channels;
    samplesPerBlock_ = LoadLe16(description.data() + 18);
    return true;
}

bool CImaAdpcmDecoder::DecodeBlock(std::span<const uint8_t> block, std::span<int16_t> out) const {
    const std::size_t headerBytes =
        static_cast<std::size_t>(kHeaderBytesPerChannel) * static_cast<std::size_t>(channels_);
    const std::size_t outValues = static_cast<std::size_t>(channels_) * samplesPerBlock_;
    if (channels_ == 0 || samplesPerBlock_ == 0 || block.size() < headerBytes ||
        out.size() < outValues) {
        return false;
    }
    const std::size_t groupBytes = static_cast<std::size_t>(kGroupBytesPerChannel) * channels_;
    for (int32_t c = 0; c < channels_; ++c) {
        const uint8_t* header = block.data() + kHeaderBytesPerChannel * c;
        // The header's index byte can be up to 255; capping it at 88 keeps the table lookup in
        // bounds.
        ImaChannel state{LoadLe16Signed(header), std::min<int32_t>(header[2], kMaxStepIndex)};
        // The header's sample is frame 0 itself, so the codes begin with frame 1.
        out[c] = static_cast<int16_t>(state.sample);
        for (int32_t frame = 1; frame < samplesPerBlock_; ++frame) {
            const std::size_t code = static_cast<std::size_t>(frame - 1);
            // In stereo, frame 10 of channel 1 is code 9: 8 header bytes + 1 group of 8 + 4 for
            // the channel + 0 = byte 20. As 9 is odd, its high nibble is used.
            const std::size_t byteIndex = headerBytes + (code / kCodesPerGroup) * groupBytes +
                                          static_cast<std::size_t>(kGroupBytesPerChannel) * c +
                                          (code % kCodesPerGroup) / 2;
            int32_t sample = state.sample;
            if (byteIndex < block.size()) {
                const uint8_t byte = block[byteIndex];
                sample = ExpandCode(state, (code % 2) ? (byte >> 4) : (byte & 0x0F));
            }
            out[static_cast<std::size_t>(frame) * channels_ + c] = static_cast<int16_t>(sample);
        }
    }
    return true;
}

}  // namespace sonalto
