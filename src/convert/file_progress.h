#pragma once

#include <cstdint>
#include <string>

#include "convert/progress.h"

namespace sonalto {

// The upper line and bar of the progress display while one file converts. The text changes
// only when the whole percentage grows and the bar only when its pixel position grows, so a
// file costs at most 100 text updates and one bar update per pixel however long it is.
class FileProgress {
  public:
    // Sets the bar's range to its width in pixels and its position to 0. `totalSamples` is the
    // source's announced length per channel; 0 or an unknown length still works.
    FileProgress(IConvertProgress& progress, std::string displayName, uint32_t totalSamples);

    // `count` more samples per channel have been read.
    void Advance(int32_t count);
    // The file is done: shows 100% and a full bar unless it already shows 100%.
    void Complete();

  private:
    IConvertProgress& progress_;
    std::string displayName_;
    int32_t barWidth_ = 0;
    uint64_t samplesPerPercent_ = 1;
    uint64_t samplesPerPixel_ = 1;
    uint64_t samplesDone_ = 0;
    int32_t lastPercent_ = 0;
    int32_t lastPosition_ = 0;
};

}  // namespace sonalto
