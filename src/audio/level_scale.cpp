/*
 * Applies a volume factor to PCM samples in place, limiting results at the ends of the range so
 * that loud samples don't wrap. The right buffer is touched only when channels is 2 and the
 * pointer isn't null.
 */
#include "audio/pcm_chunk.h"

#include <algorithm>

namespace sonalto {
namespace {

void Scale8(uint8_t* samples, int32_t count, float factor) {
    for (int32_t i = 0; i < count; ++i) {
        // 8-bit samples are unsigned around 128, so the offset comes off before scaling: 200 at
        // factor 2 gives 144, is limited to 127 and is stored as 255.
        const float product = static_cast<float>(static_cast<int>(samples[i]) - 128) * factor;
        const int scaled = static_cast<int>(std::clamp(product, -128.0f, 127.0f));
        samples[i] = static_cast<uint8_t>(scaled + 128);
    }
}

// The lower bound is -32767, not -32768: the scaled signal stays symmetric.
void Scale16(int16_t* samples, int32_t count, float factor) {
    for (int32_t i = 0; i < count; ++i) {
        const float product = static_cast<float>(samples[i]) * factor;
        const float clamped = std::clamp(product, -32767.0f, 32767.0f);
        // The cast drops the fraction, toward zero: 3 at factor 0.5 becomes 1.
        samples[i] = static_cast<int16_t>(clamped);
    }
}

}  // namespace

void ScaleLevel8(uint8_t* left, uint8_t* right, int32_t count, int32_t channels, float factor) {
    if (count <= 0) return;
    Scale8(left, count, factor);
    if (channels == 2 && right) Scale8(right, count, factor);
}

void ScaleLevel16(int16_t* left, int16_t* right, int32_t count, int32_t channels, float factor) {
    if (count <= 0) return;
    Scale16(left, count, factor);
    if (channels == 2 && right) Scale16(right, count, factor);
}

}  // namespace sonalto
