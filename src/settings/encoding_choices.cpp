/*
 * Turns stored encoder numbers into what the encoders and option pages need: a library quality, an
 * approximate bit rate for a label, the limits at a sample rate, or the closest offered item. The
 * functions keep no state and bound or pass through odd input, so a hand-edited value cannot index
 * outside a table.
 */
#include "settings/encoding_choices.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace sonalto {

float VorbisQualityOfSetting(int32_t quality) {
    // 3 gives 0.3, -1 gives -0.1, and 12 is first bounded to 10 and gives 1.0.
    return static_cast<float>(std::clamp(quality, kOggQualities.front(), kOggQualities.back())) *
           0.1f;
}

int32_t ApproxVorbisQualityKbps(int32_t quality) {
    // libvorbis's table of nominal bit rates for 44.1 kHz stereo, -1 to 10.
    static constexpr int32_t kKbps[] = {45, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 500};
    const int32_t step = std::clamp(quality, kOggQualities.front(), kOggQualities.back());
    // The scale starts at -1, so the index is shifted by one: quality 3 reads entry 4, 112 kbit/s.
    return kKbps[step - kOggQualities.front()];
}

int32_t ApproxLameVbrKbps(int32_t quality) {
    // LAME's documented averages of its VBR presets V0 to V9.
    static constexpr int32_t kKbps[] = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65};
    return kKbps[std::clamp(quality, kMp3VbrQualities.front(), kMp3VbrQualities.back())];
}

BitRateLimits MpegBitRateLimits(int32_t sampleRate) {
    switch (sampleRate) {
        case 8000:
        case 11025:
        case 12000:
            return {INT32_MIN, 64};
        case 16000:
        case 22050:
        case 24000:
            return {INT32_MIN, 160};
        case 32000:
        case 44100:
        case 48000:
            return {32, INT32_MAX};
        default:
            return {};
    }
}

BitRateLimits VorbisBitRateLimits(int32_t sampleRate, bool mono) {
    struct Row {
        int32_t rates[2];
        BitRateLimits stereo;
        BitRateLimits mono;
    };
    // A row serves up to two sample rates; a row for a single rate repeats it.
    static constexpr Row kRows[] = {
        {{8000, 8000}, {16, 80}, {8, 40}},      {{11025, 12000}, {16, 96}, {16, 48}},
        {{16000, 16000}, {24, 160}, {16, 80}},  {{22050, 24000}, {32, 160}, {16, 80}},
        {{32000, 32000}, {40, 320}, {32, 160}}, {{44100, 48000}, {48, 480}, {32, 224}},
    };
    for (const Row& row : kRows) {
        if (sampleRate == row.rates[0] || sampleRate == row.rates[1]) {
            return mono ? row.mono : row.stereo;
        }
    }
    return {};
}

int32_t NearestListItem(std::span<const int32_t> list, int32_t value, BitRateLimits limits) {
    // Without items the loop below would leave nearest unset, and dereferencing it would be
    // undefined.
    if (list.empty()) return value;
    // A listed value is kept even when the limits exclude it.
    if (std::find(list.begin(), list.end(), value) != list.end()) return value;
    const bool anyAllowed =
        std::any_of(list.begin(), list.end(), [&](int32_t item) { return limits.Allows(item); });
    std::optional<int32_t> nearest;
    for (const int32_t item : list) {
        if (anyAllowed && !limits.Allows(item)) continue;
        // The difference is taken in 64 bits because two int32_t values far apart would overflow.
        const auto distance = [&](int32_t a) { return std::llabs(int64_t(a) - int64_t(value)); };
        // Ties go to the lower item whatever the list's order: 72 between 64 and 80 gives 64.
        if (!nearest || distance(item) < distance(*nearest) ||
            (distance(item) == distance(*nearest) && item < *nearest)) {
            nearest = item;
        }
    }
    return *nearest;
}

}  // namespace sonalto
