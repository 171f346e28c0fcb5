#include "codecs/blocks/gsm_block.h"

#include <gsm.h>

namespace sonalto {
namespace {

constexpr int32_t kFrameSamples = 160;
// The first frame takes 32 bytes and the low nibble of byte 32; the second frame's bits
// continue from there, which libgsm reads as a frame starting at byte 33.
constexpr int32_t kSecondFrameOffset = 33;

}  // namespace

void GsmBlockDecoder::StateDeleter::operator()(gsm_state* state) const {
    gsm_destroy(state);
}

GsmBlockDecoder::GsmBlockDecoder(std::unique_ptr<gsm_state, StateDeleter> state)
    : state_(std::move(state)) {}

std::unique_ptr<GsmBlockDecoder> GsmBlockDecoder::Create() {
    std::unique_ptr<gsm_state, StateDeleter> state(gsm_create());
    if (!state) return nullptr;
    int wav49 = 1;
    if (gsm_option(state.get(), GSM_OPT_WAV49, &wav49) == -1) return nullptr;
    return std::unique_ptr<GsmBlockDecoder>(new GsmBlockDecoder(std::move(state)));
}

bool GsmBlockDecoder::DecodeBlock(std::span<const uint8_t, kBlockBytes> block,
                                  std::span<int16_t, kBlockSamples> out) {
    // libgsm's prototype takes a non-const frame pointer but only reads through it.
    auto* bytes = const_cast<gsm_byte*>(block.data());
    if (gsm_decode(state_.get(), bytes, out.data()) != 0) return false;
    return gsm_decode(state_.get(), bytes + kSecondFrameOffset, out.data() + kFrameSamples) == 0;
}

}  // namespace sonalto
