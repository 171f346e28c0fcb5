/*
 * Turns counts of samples read into updates of a text line and a bar, sent only when the shown
 * value grows. The constructor fixes how many samples make one percent and one pixel; Advance adds
 * up the counts and divides by these steps, and Complete jumps to the full state.
 */
#include "convert/file_progress.h"

#include <algorithm>
#include <utility>

#include "convert/batch_status.h"

namespace sonalto {

FileProgress::FileProgress(IConvertProgress& progress, std::string displayName,
                           uint32_t totalSamples)
    : progress_(progress),
      displayName_(std::move(displayName)),
      barWidth_(std::max<int32_t>(progress.FileBarWidth(), 0)) {
    // A source of unknown or zero length (or shorter than 100 samples) reaches 100% with its
    // first chunk.
    const uint64_t total = std::max<uint64_t>(totalSamples, 1);
    // The step is rounded down, so 100% can show a little early: a total of 250 gives a step of 2
    // and reaches 100% at 200 samples. The cap in Advance absorbs the rest.
    samplesPerPercent_ = std::max<uint64_t>(total / 100, 1);
    samplesPerPixel_ = barWidth_ > 0 ? std::max<uint64_t>(total / barWidth_, 1) : total;
    progress_.SetFileBarRange(0, barWidth_);
    progress_.SetFileBarPos(0);
}

void FileProgress::Advance(int32_t count) {
    samplesDone_ += static_cast<uint64_t>(std::max(count, 0));
    const auto percent =
        static_cast<int32_t>(std::min<uint64_t>(samplesDone_ / samplesPerPercent_, 100));
    if (percent > lastPercent_) {
        progress_.SetFileText(FileProgressText(displayName_, percent));
        lastPercent_ = percent;
    }
    const auto position =
        static_cast<int32_t>(std::min<uint64_t>(samplesDone_ / samplesPerPixel_, barWidth_));
    if (position > lastPosition_) {
        progress_.SetFileBarPos(position);
        lastPosition_ = position;
    }
}

void FileProgress::Complete() {
    if (lastPercent_ == 100) return;
    progress_.SetFileText(FileProgressText(displayName_, 100));
    progress_.SetFileBarPos(barWidth_);
    lastPercent_ = 100;
}

}  // namespace sonalto
