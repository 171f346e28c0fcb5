#include "codecs/processing/stereo_fold.h"

#include <algorithm>
#include <cmath>

namespace sonalto {
namespace {

// The channel that carries `speaker`, or `fallback` when none does.
int32_t ChannelOf(const std::vector<uint32_t>& speakers, uint32_t speaker, int32_t fallback) {
    const auto found = std::find(speakers.begin(), speakers.end(), speaker);
    return found == speakers.end() ? fallback : static_cast<int32_t>(found - speakers.begin());
}

}  // namespace

StereoFold::StereoFold(const std::vector<uint32_t>& speakers, bool downmix)
    : channels_(static_cast<int32_t>(speakers.size())) {
    if (channels_ <= 2) return;
    frontLeft_ = ChannelOf(speakers, speaker::kFrontLeft, 0);
    frontRight_ = ChannelOf(speakers, speaker::kFrontRight, 1);
    // Channels without a known speaker (beyond eight, or a layout the stream leaves to the
    // application) cannot be mixed by position: only the first two are taken.
    const bool known = std::none_of(speakers.begin(), speakers.end(),
                                    [](uint32_t speaker) { return speaker == 0; });
    if (downmix && known && channels_ <= 8) mix_ = std::make_unique<StereoDownmix>(speakers);
}

}  // namespace sonalto
