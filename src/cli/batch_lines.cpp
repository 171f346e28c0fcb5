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
    items_.push_back(Item{-1, std::move(path), StatusText(FileResult{}), {}, true});
}

void BatchLines::BeginBatch(FormatCode targetFormat, int jobs) {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto count = static_cast<int32_t>(files_.size());
    if (jobs > 1 && count > 1) {
        parallel_.emplace(targetFormat, count, output_.BarCells());
    } else {
        view_.emplace(targetFormat, count, output_.BarCells());
    }
    output_.Show();
}

void BatchLines::FileBegun(int32_t index, const BatchFile& file) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (view_) view_->FileBegun(index + 1, FileNameOf(file.sourcePath));
    if (parallel_) parallel_->FileBegun(index, FileNameOf(file.sourcePath));
    ShowProgress();
}

void BatchLines::FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) {
    const std::lock_guard<std::mutex> hold(lock_);
    const bool moved = view_
                           ? view_->SamplesDone(samplesDone, totalSamples)
                           : parallel_ && parallel_->SamplesDone(index, samplesDone, totalSamples);
    if (moved) ShowProgress();
}

void BatchLines::FileFinished(int32_t index, const BatchFile&, const FileResult& result) {
    const std::lock_guard<std::mutex> hold(lock_);
    const std::size_t item = itemOfFile_.at(index);
    items_[item].status = StatusText(result);
    items_[item].targetPath = result.targetPath;
    items_[item].final = true;
    if (result.outcome == FileOutcome::Converted) {
        ++converted_;
        if (view_ && view_->FileCompleted()) ShowProgress();
    }
    if (parallel_) {
        parallel_->FileFinished(index);
        ShowProgress();
    }
    // A file's line waits until every file before it is final.
    PrintFinal();
}

void BatchLines::Finish() {
    const std::lock_guard<std::mutex> hold(lock_);
    output_.Close();
    PrintUpTo(items_.size());
}

void BatchLines::PrintFinal() {
    std::size_t end = printed_;
    while (end < items_.size() && items_[end].final) ++end;
    PrintUpTo(end);
}

void BatchLines::ShowProgress() {
    if (view_) {
        output_.ShowLines(view_->fileText(), view_->fileBarPosition(), view_->fileBarRange(),
                          view_->batchText(), view_->batchBarPosition(), view_->batchBarRange());
    } else if (parallel_) {
        output_.ShowLines(parallel_->fileText(), parallel_->fileBarPosition(),
                          parallel_->fileBarRange(), parallel_->batchText(),
                          parallel_->batchBarPosition(), parallel_->batchBarRange());
    }
}

void BatchLines::PrintUpTo(std::size_t end) {
    for (; printed_ < end && printed_ < items_.size(); ++printed_) PrintItem(items_[printed_]);
}

void BatchLines::PrintItem(const Item& item) {
    const std::string& source = item.file < 0 ? item.path : files_[item.file].sourcePath;
    output_.PrintResultLine(source + "\t" + item.status + "\t" + item.targetPath);
}

}  // namespace sonalto::cli
