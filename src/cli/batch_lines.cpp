#include "cli/batch_lines.h"

#include "base/path_text.h"
#include "convert/status_text.h"

namespace sonalto::cli {

void BatchLines::AddFile(BatchFile file) {
    itemOfFile_.push_back(items_.size());
    items_.push_back(Item{static_cast<int32_t>(files_.size()), {}, {}, {}});
    files_.push_back(std::move(file));
}

void BatchLines::AddUnreadable(std::string path) {
    items_.push_back(Item{-1, std::move(path), StatusText(FileResult{}), {}});
}

void BatchLines::BeginBatch(FormatCode targetFormat) {
    view_.emplace(targetFormat, static_cast<int32_t>(files_.size()), output_.BarCells());
    output_.Show();
}

void BatchLines::FileBegun(int32_t index, const BatchFile& file) {
    items_.at(itemOfFile_.at(index)).status = kConvertingStatus;
    if (view_) view_->FileBegun(index + 1, FileNameOf(file.sourcePath));
    ShowProgress();
}

void BatchLines::FileProgress(int32_t, uint64_t samplesDone, uint64_t totalSamples) {
    if (view_ && view_->SamplesDone(samplesDone, totalSamples)) ShowProgress();
}

void BatchLines::FileFinished(int32_t index, const BatchFile&, const FileResult& result) {
    const std::size_t item = itemOfFile_.at(index);
    items_[item].status = StatusText(result);
    items_[item].targetPath = result.targetPath;
    if (result.outcome == FileOutcome::Converted) {
        ++converted_;
        if (view_ && view_->FileCompleted()) ShowProgress();
    }
    PrintUpTo(item + 1);
}

void BatchLines::Finish() {
    output_.Close();
    PrintUpTo(items_.size());
}

void BatchLines::ShowProgress() {
    if (!view_) return;
    output_.ShowLines(view_->fileText(), view_->fileBarPosition(), view_->fileBarRange(),
                      view_->batchText(), view_->batchBarPosition(), view_->batchBarRange());
}

void BatchLines::PrintUpTo(std::size_t end) {
    for (; printed_ < end && printed_ < items_.size(); ++printed_) PrintItem(items_[printed_]);
}

void BatchLines::PrintItem(const Item& item) {
    const std::string& source = item.file < 0 ? item.path : files_[item.file].sourcePath;
    output_.PrintResultLine(source + "\t" + item.status + "\t" + item.targetPath);
}

}  // namespace sonalto::cli
