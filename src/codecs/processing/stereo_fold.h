#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "codecs/processing/stereo_downmix.h"

namespace sonalto {

// Brings one frame of samples of any channel count to the one or two channels a source
// delivers, in the source's own sample kind (int16_t, int32_t holding `bits`, or float): mono and
// stereo as they are; a wider frame as its front left and front right, or, when a downmix is asked
// for, as the stereo mix of every channel.
class StereoFold {
  public:
    // `speakers` names the speaker of each channel (speaker:: bits); its size is the count.
    StereoFold(const std::vector<uint32_t>& speakers, bool downmix);

    int32_t channels() const { return channels_; }
    int32_t outChannels() const { return channels_ < 2 ? 1 : 2; }
    // `frame` holds channels() samples; `right` is left alone for a mono stream.
    template <typename Sample>
    void Fold(const Sample* frame, Sample& left, Sample& right, int32_t bits = 16) const {
        if (channels_ <= 1) {
            left = frame[0];
        } else if (mix_) {
            float mixedLeft = 0;
            float mixedRight = 0;
            mix_->Mix(frame, mixedLeft, mixedRight);
            left = ToSample<Sample>(mixedLeft, bits);
            right = ToSample<Sample>(mixedRight, bits);
        } else {
            left = frame[frontLeft_];
            right = frame[frontRight_];
        }
    }

  private:
    // A mixed level back to a sample, rounded and kept inside the range of `bits`.
    template <typename Sample>
    static Sample ToSample(float level, int32_t bits) {
        if constexpr (std::is_same_v<Sample, float>) {
            return level;
        } else {
            const long long top = 1LL << (bits - 1);
            return static_cast<Sample>(std::clamp<long long>(std::llround(level), -top, top - 1));
        }
    }

    int32_t channels_ = 0;
    int32_t frontLeft_ = 0;
    int32_t frontRight_ = 1;
    std::unique_ptr<StereoDownmix> mix_;  // only for a mixed stream of more than two channels
};

}  // namespace sonalto
