#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/processing/stereo_downmix.h"

namespace sonalto {

// Brings one frame of 16-bit samples of any channel count to the one or two channels a source
// delivers: mono and stereo as they are; a wider frame as its front left and front right, or,
// when a downmix is asked for, as the stereo mix of every channel.
class StereoFold {
  public:
    // `speakers` names the speaker of each channel (speaker:: bits); its size is the count.
    StereoFold(const std::vector<uint32_t>& speakers, bool downmix);

    int32_t channels() const { return channels_; }
    int32_t outChannels() const { return channels_ < 2 ? 1 : 2; }
    // `frame` holds channels() samples; `right` is left alone for a mono stream.
    void Fold(const int16_t* frame, int16_t& left, int16_t& right) const;

  private:
    int32_t channels_ = 0;
    int32_t frontLeft_ = 0;
    int32_t frontRight_ = 1;
    std::unique_ptr<StereoDownmix> mix_;  // only for a mixed stream of more than two channels
};

}  // namespace sonalto
