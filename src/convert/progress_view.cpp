/*
 * Turns sample counts into the texts and bar positions of a batch's progress display, for one file
 * at a time or for several at once. Callers report that a file began, how far it has been read and
 * that it ended, then read the stored texts and positions back; nothing here draws. The
 * single-file view moves its upper line and bar only forward between two file starts. The parallel
 * view recomputes its whole state from the list of files in hand after each change, so its
 * percentage can also fall.
 */
#include "convert/progress_view.h"

#include <algorithm>
#include <utility>

#include "base/format_table.h"

namespace sonalto {

BatchProgressView::BatchProgressView(FormatCode target, int32_t fileCount, int32_t fileBarWidth)
    : target_(target),
      fileCount_(std::max(fileCount, 0)),
      fileBarWidth_(std::max(fileBarWidth, 0)) {}

void BatchProgressView::FileBegun(int32_t number, std::string displayName) {
    displayName_ = std::move(displayName);
    // The bar position is held within 0..fileCount_, while batchNumber_ and the text keep the
    // number as given.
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
    // Rounded down, so 100% can come slightly early: 1050 samples give 10 per percent, and 1000
    // read already show 100. The cap below holds it there.
    const uint64_t samplesPerPercent = std::max<uint64_t>(total / 100, 1);
    const uint64_t samplesPerPixel =
        fileBarWidth_ > 0 ? std::max<uint64_t>(total / fileBarWidth_, 1) : total;

    bool moved = false;
    const auto percent =
        static_cast<int32_t>(std::min<uint64_t>(samplesDone / samplesPerPercent, 100));
    // A report that is lower than or equal to the last one changes nothing, so the text is rebuilt
    // only for a new whole percentage.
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
    // The text stays empty until the first FileBegun, so empty means that no file is in hand yet.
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
    // Inserting before the first larger index keeps batch order whatever order the files start in:
    // with 0 and 2 in hand, 1 goes between them.
    const auto at = std::find_if(inProgress_.begin(), inProgress_.end(),
                                 [index](const InProgress& file) { return file.index > index; });
    inProgress_.insert(at, InProgress{index, std::move(displayName)});
    Compose();
}

bool ParallelProgressView::SamplesDone(int32_t index, uint64_t samplesDone, uint64_t totalSamples) {
    const auto file = std::find_if(inProgress_.begin(), inProgress_.end(),
                                   [index](const InProgress& f) { return f.index == index; });
    if (file == inProgress_.end()) return false;
    file->done = samplesDone;
    file->total = totalSamples;
    // Compose overwrites both values, so the old ones are kept to tell whether anything visible
    // changed.
    const std::string before = fileText_;
    const int32_t position = filePosition_;
    Compose();
    return fileText_ != before || filePosition_ != position;
}

void ParallelProgressView::FileFinished(int32_t index) {
    inProgress_.erase(
        std::remove_if(inProgress_.begin(), inProgress_.end(),
                       [index](const InProgress& file) { return file.index == index; }),
        inProgress_.end());
    // The finished file leaves both sums: of two equally long files at 100% and 20%, the line
    // falls from 60% to 20%.
    Compose();
}

// The files in hand as one: their names together, and the audio read of all of them.
std::vector<FileInHand> ParallelProgressView::filesInHand() const {
    if (inProgress_.empty()) return {};
    return {{names_, percent_}};
}

void ParallelProgressView::Compose() {
    batchText_ = BatchProgressText(std::min(begun_, fileCount_), fileCount_, target_);
    fileText_.clear();
    names_.clear();
    percent_ = 0;
    filePosition_ = 0;
    if (inProgress_.empty()) return;
    std::string& names = names_;
    uint64_t done = 0, total = 0;
    for (const InProgress& file : inProgress_) {
        names += names.empty() ? "" : ", ";
        names += file.name;
        // As with one file: an unknown or zero length counts as done with its first report.
        const uint64_t length = std::max<uint64_t>(file.total, 1);
        // Each file adds at least 1, so the divisions below never divide by zero.
        total += length;
        if (file.total > 0 || file.done > 0) done += std::min(file.done, length);
    }
    // Weighted by length: 300 of 1000 and 100 of 200 samples make 400 of 1200, which is 33%, and a
    // 300 wide bar stands at 100.
    percent_ = static_cast<int32_t>(done * 100 / total);
    fileText_ = FileProgressText(names, percent_);
    // The bar from the same fraction, finer than the percentage: it moves once per pixel.
    filePosition_ = static_cast<int32_t>(done * static_cast<uint64_t>(fileBarWidth_) / total);
}

std::string FileProgressText(const std::string& displayName, int32_t percent) {
    return "Converting " + displayName + "..." + std::to_string(percent) + "%";
}

std::string_view TargetDisplayName(FormatCode target) {
    const FormatInfo* format = FindFormat(target);
    return format != nullptr ? format->displayName : std::string_view();
}

std::string BatchProgressText(int32_t number, int32_t total, FormatCode target) {
    const FormatInfo* format = FindFormat(target);
    const std::string_view name = format != nullptr ? format->displayName : std::string_view();
    return "Converting " + std::to_string(number) + " of " + std::to_string(total) +
           " file(s) to " + std::string(name) + "...";
}

}  // namespace sonalto
