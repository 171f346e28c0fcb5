#include "convert/progress_view.h"

#include <algorithm>
#include <utility>

namespace sonalto {

BatchProgressView::BatchProgressView(FormatCode target, int32_t fileCount, int32_t fileBarWidth)
    : target_(target),
      fileCount_(std::max(fileCount, 0)),
      fileBarWidth_(std::max(fileBarWidth, 0)) {}

void BatchProgressView::FileBegun(int32_t number, std::string displayName) {
    displayName_ = std::move(displayName);
    batchPosition_ = std::clamp(number, 0, fileCount_);
    batchNumber_ = number;
    batchText_ = BatchProgressText(number, fileCount_, target_);
    filePercent_ = 0;
    filePosition_ = 0;
    fileText_ = FileProgressText(displayName_, 0);
}

bool BatchProgressView::SamplesDone(uint64_t samplesDone, uint64_t totalSamples) {
    // A source of unknown or zero length (or shorter than 100 samples) reaches 100% with its
    // first chunk.
    const uint64_t total = std::max<uint64_t>(totalSamples, 1);
    const uint64_t samplesPerPercent = std::max<uint64_t>(total / 100, 1);
    const uint64_t samplesPerPixel =
        fileBarWidth_ > 0 ? std::max<uint64_t>(total / fileBarWidth_, 1) : total;

    bool moved = false;
    const auto percent =
        static_cast<int32_t>(std::min<uint64_t>(samplesDone / samplesPerPercent, 100));
    if (percent > filePercent_) {
        filePercent_ = percent;
        fileText_ = FileProgressText(displayName_, percent);
        moved = true;
    }
    const auto position = static_cast<int32_t>(
        std::min<uint64_t>(samplesDone / samplesPerPixel, static_cast<uint64_t>(fileBarWidth_)));
    if (position > filePosition_) {
        filePosition_ = position;
        moved = true;
    }
    return moved;
}

bool BatchProgressView::FileCompleted() {
    if (filePercent_ == 100) return false;
    filePercent_ = 100;
    fileText_ = FileProgressText(displayName_, 100);
    filePosition_ = fileBarWidth_;
    return true;
}

std::vector<FileInHand> BatchProgressView::filesInHand() const {
    if (fileText_.empty()) return {};
    return {{displayName_, filePercent_}};
}

ParallelProgressView::ParallelProgressView(FormatCode target, int32_t fileCount,
                                           int32_t fileBarWidth)
    : target_(target),
      fileCount_(std::max(fileCount, 0)),
      fileBarWidth_(std::max(fileBarWidth, 0)) {}

void ParallelProgressView::FileBegun(int32_t index, std::string displayName) {
    ++begun_;
    const auto at = std::find_if(inProgress_.begin(), inProgress_.end(),
                                 [index](const InProgress& file) { return file.index > index; });
    inProgress_.insert(at, InProgress{index, std::move(displayName), 0});
    Compose();
}

bool ParallelProgressView::SamplesDone(int32_t index, uint64_t samplesDone, uint64_t totalSamples) {
    for (InProgress& file : inProgress_) {
        if (file.index != index) continue;
        const uint64_t total = std::max<uint64_t>(totalSamples, 1);
        const uint64_t samplesPerPercent = std::max<uint64_t>(total / 100, 1);
        const auto percent =
            static_cast<int32_t>(std::min<uint64_t>(samplesDone / samplesPerPercent, 100));
        if (percent <= file.percent) return false;
        file.percent = percent;
        const std::string before = fileText_;
        const int32_t position = filePosition_;
        Compose();
        return fileText_ != before || filePosition_ != position;
    }
    return false;
}

void ParallelProgressView::FileFinished(int32_t index) {
    ++finished_;
    inProgress_.erase(
        std::remove_if(inProgress_.begin(), inProgress_.end(),
                       [index](const InProgress& file) { return file.index == index; }),
        inProgress_.end());
    Compose();
}

std::vector<FileInHand> ParallelProgressView::filesInHand() const {
    std::vector<FileInHand> files;
    for (const InProgress& file : inProgress_) files.push_back({file.name, file.percent});
    return files;
}

void ParallelProgressView::Compose() {
    batchText_ = BatchProgressText(std::min(begun_, fileCount_), fileCount_, target_);
    fileText_.clear();
    int64_t percents = 0;
    for (const InProgress& file : inProgress_) {
        fileText_ += fileText_.empty() ? "Converting " : ", ";
        fileText_ += file.name + "..." + std::to_string(file.percent) + "%";
        percents += file.percent;
    }
    filePosition_ = inProgress_.empty()
                        ? 0
                        : static_cast<int32_t>(percents * fileBarWidth_ /
                                               (100 * static_cast<int64_t>(inProgress_.size())));
}

std::string FileProgressText(const std::string& displayName, int32_t percent) {
    return "Converting " + displayName + "..." + std::to_string(percent) + "%";
}

const char* TargetDisplayName(FormatCode target) {
    return target == FORMAT_OGG ? "OGG" : target == FORMAT_MP3 ? "MP3" : "WAV";
}

std::string BatchProgressText(int32_t number, int32_t total, FormatCode target) {
    const char* name = TargetDisplayName(target);
    return "Converting " + std::to_string(number) + " of " + std::to_string(total) +
           " file(s) to " + name + "...";
}

}  // namespace sonalto
