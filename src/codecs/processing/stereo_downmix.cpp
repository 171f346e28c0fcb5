/*
 * Works out which speaker each channel feeds and turns that list into gains for a stereo mix.
 * WavSpeakers or VorbisSpeakers supplies the list, one entry per channel in stream order, with 0
 * for an unknown speaker. The StereoDownmix constructor makes a left and a right gain from each
 * entry, and Mix applies them to a frame by the same index.
 */
#include "codecs/processing/stereo_downmix.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sonalto {

namespace {

using namespace speaker;

// The WAV channel order, which a channel mask lists a subset of.
constexpr uint32_t kWavOrder[] = {kFrontLeft,  kFrontRight, kFrontCenter,       kLowFrequency,
                                  kBackLeft,   kBackRight,  kFrontLeftOfCenter, kFrontRightOfCenter,
                                  kBackCenter, kSideLeft,   kSideRight};

const float kMinus3dB = static_cast<float>(std::sqrt(0.5));

}  // namespace

std::vector<uint32_t> WavSpeakers(uint32_t channelMask, int channels) {
    std::vector<uint32_t> speakers;
    // Bits beyond the channel count are ignored, lowest kept first: mask 0x3F with 2 channels
    // gives front left and front right. A mask with too few bits is dropped as a whole, not filled
    // up.
    if (std::popcount(channelMask) >= channels) {
        for (uint32_t bit = 1; bit != 0 && static_cast<int>(speakers.size()) < channels;
             bit <<= 1) {
            if (channelMask & bit) speakers.push_back(bit);
        }
        return speakers;
    }
    for (int channel = 0; channel < channels; ++channel) {
        // Channels past the eleven known positions get 0, which StereoDownmix sends to both sides.
        speakers.push_back(channel < static_cast<int>(std::size(kWavOrder)) ? kWavOrder[channel]
                                                                            : 0);
    }
    return speakers;
}

std::vector<uint32_t> VorbisSpeakers(int channels) {
    switch (channels) {
        case 1:
            return {kFrontCenter};
        case 2:
            return {kFrontLeft, kFrontRight};
        case 3:
            return {kFrontLeft, kFrontCenter, kFrontRight};
        case 4:
            return {kFrontLeft, kFrontRight, kBackLeft, kBackRight};
        case 5:
            return {kFrontLeft, kFrontCenter, kFrontRight, kBackLeft, kBackRight};
        case 6:
            return {kFrontLeft, kFrontCenter, kFrontRight, kBackLeft, kBackRight, kLowFrequency};
        case 7:
            return {kFrontLeft, kFrontCenter, kFrontRight,  kSideLeft,
                    kSideRight, kBackCenter,  kLowFrequency};
        case 8:
            return {kFrontLeft, kFrontCenter, kFrontRight, kSideLeft,
                    kSideRight, kBackLeft,    kBackRight,  kLowFrequency};
        default:
            // Beyond eight channels the order is the application's: no speaker is known.
            return std::vector<uint32_t>(static_cast<std::size_t>(std::max(channels, 0)), 0);
    }
}

std::pair<int, int> VorbisFrontPair(int channels) {
    // Must agree with VorbisSpeakers: these are the layouts that list the centre second, which
    // moves front right to index 2.
    if (channels == 3 || (channels >= 5 && channels <= 8)) return {0, 2};
    return {0, 1};
}

StereoDownmix::StereoDownmix(const std::vector<uint32_t>& speakers)
    : left_(speakers.size(), 0.0f), right_(speakers.size(), 0.0f) {
    for (std::size_t channel = 0; channel < speakers.size(); ++channel) {
        float& left = left_[channel];
        float& right = right_[channel];
        switch (speakers[channel]) {
            case kFrontLeft:
            case kFrontLeftOfCenter:
                left = 1;
                break;
            case kFrontRight:
            case kFrontRightOfCenter:
                right = 1;
                break;
            // Both gains stay 0, but the entry remains so that the indices still match the frame.
            case kLowFrequency:
                break;
            case kBackLeft:
            case kSideLeft:
                left = kMinus3dB;
                break;
            case kBackRight:
            case kSideRight:
                right = kMinus3dB;
                break;
            case kBackCenter:
                left = right = 0.5f;
                break;
            default:  // the centre, and speakers without a side
                left = right = kMinus3dB;
                break;
        }
    }
    // No gain is negative, so a side's sum is its peak when every channel is at full scale. For
    // 5.1 that is 1 + 0.7071 + 0.7071 = 2.4142, which brings the front to 0.4142 and the centre
    // and surrounds to 0.2929.
    float loudest = 0;
    for (const auto* gains : {&left_, &right_}) {
        float sum = 0;
        for (const float gain : *gains) sum += gain;
        loudest = std::max(loudest, sum);
    }
    // Both sides are divided by the larger sum, which keeps their balance. Sums up to 1 are left
    // alone: plain stereo passes unchanged, and a lone centre is not raised from 0.7071.
    if (loudest > 1) {
        for (float& gain : left_) gain /= loudest;
        for (float& gain : right_) gain /= loudest;
    }
}

}  // namespace sonalto
