#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sonalto {

// Speaker positions, as the bits of a WAV channel mask.
namespace speaker {
inline constexpr uint32_t kFrontLeft = 1u << 0;
inline constexpr uint32_t kFrontRight = 1u << 1;
inline constexpr uint32_t kFrontCenter = 1u << 2;
inline constexpr uint32_t kLowFrequency = 1u << 3;
inline constexpr uint32_t kBackLeft = 1u << 4;
inline constexpr uint32_t kBackRight = 1u << 5;
inline constexpr uint32_t kFrontLeftOfCenter = 1u << 6;
inline constexpr uint32_t kFrontRightOfCenter = 1u << 7;
inline constexpr uint32_t kBackCenter = 1u << 8;
inline constexpr uint32_t kSideLeft = 1u << 9;
inline constexpr uint32_t kSideRight = 1u << 10;
}  // namespace speaker

// The speaker of each channel of a WAV file: the set bits of its channel mask in order, or,
// when the mask is 0 or names fewer speakers than there are channels, the usual order of WAV
// channels (front left, front right, centre, LFE, back left, back right, ...).
std::vector<uint32_t> WavSpeakers(uint32_t channelMask, int channels);

// The speaker of each channel of a Vorbis stream, in the order the Vorbis format fixes for one
// to eight channels (3: L C R; 4: FL FR RL RR; 5.1: FL C FR RL RR LFE; ...).
std::vector<uint32_t> VorbisSpeakers(int channels);

// The channels that carry front left and front right in a Vorbis stream: 0 and 2 where the
// centre sits between them (3 and 5 to 8 channels), 0 and 1 otherwise.
std::pair<int, int> VorbisFrontPair(int channels);

// A mix of any layout down to stereo with the usual coefficients (ITU-R BS.775): fronts as they
// are, centre and surrounds at -3 dB into their side (a back centre into both), the LFE left out.
// The coefficients are scaled so that no output can exceed full scale: a mix cannot clip.
class StereoDownmix {
  public:
    explicit StereoDownmix(const std::vector<uint32_t>& speakers);

    // One frame of one sample per channel, any scale: the left and right output, same scale.
    template <typename Level>
    void Mix(const Level* frame, float& left, float& right) const {
        left = 0;
        right = 0;
        for (std::size_t channel = 0; channel < left_.size(); ++channel) {
            left += left_[channel] * static_cast<float>(frame[channel]);
            right += right_[channel] * static_cast<float>(frame[channel]);
        }
    }
    float leftGain(std::size_t channel) const { return left_.at(channel); }
    float rightGain(std::size_t channel) const { return right_.at(channel); }

  private:
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace sonalto
