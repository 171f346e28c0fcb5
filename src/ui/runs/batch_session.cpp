#include "ui/runs/batch_session.h"

#include <algorithm>

#include "base/path_text.h"
#include "convert/status_text.h"
#include "ui/runs/progress_dialogs.h"
#include "ui/window/core_texts.h"
#include "ui/window/file_list_ctrl.h"

namespace sonalto::ui {

BatchSession::BatchSession(QWidget* owner, FileTableModel& model, CFileListCtrl& view,
                           const AppSettings& settings, std::vector<BatchFile> files,
                           FormatCode target)
    : model_(model),
      view_(view),
      settings_(settings),
      files_(std::move(files)),
      target_(target),
      dialog_(new CConvertProgressDlg(owner)),
      jobs_(JobsOrCores(settings.ConvertJobs)),
      run_(
          [this] {
              ConvertBatch(settings_, files_, target_, *this, cancel_, DefaultRoutes(), jobs_);
          },
          [this] { deliver(); }) {
    dialog_->AttachTo(cancel_);
    const auto count = static_cast<int32_t>(files_.size());
    if (jobs_ > 1 && count > 1) {
        parallel_.emplace(target_, count, dialog_->FileBarWidth());
    } else {
        progress_.emplace(target_, count, dialog_->FileBarWidth());
    }
    connect(&run_, &BackgroundRun::finished, this, [this] {
        emit ending();
        if (dialog_) dialog_->Finish();
        emit finished();
    });
}

BatchSession::~BatchSession() {
    // The worker reports into this object until it ends.
    cancel_.Request();
    run_.wait();
    if (dialog_) dialog_->Finish();
}

void BatchSession::start() {
    dialog_->SetBatchBar(0, static_cast<int>(files_.size()));
    dialog_->show();
    run_.start();
}

void BatchSession::FileBegun(int32_t index, const BatchFile&) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    events_.push_back(Event{index, std::nullopt});
}

void BatchSession::FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    latest_[index] = Progress{index, samplesDone, totalSamples};
}

void BatchSession::FileFinished(int32_t index, const BatchFile&, const FileResult& result) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    events_.push_back(Event{index, result});
}

void BatchSession::deliver() {
    std::vector<Event> events;
    std::map<int32_t, Progress> latest;
    {
        const std::lock_guard<std::mutex> hold(run_.lock());
        events.swap(events_);
        latest.swap(latest_);
    }
    bool changed = !events.empty();
    for (const Event& event : events) {
        const BatchFile& file = files_[static_cast<std::size_t>(event.index)];
        if (!event.result) {
            current_ = event.index;
            view_.EnsureRowVisible(file.row);
            model_.SetStatus(file.row, kConvertingStatus);
            model_.SetReason(file.row, {});
            if (progress_) progress_->FileBegun(event.index + 1, FileNameOf(file.sourcePath));
            if (parallel_) parallel_->FileBegun(event.index, FileNameOf(file.sourcePath));
            continue;
        }
        model_.ApplyResult(file.row, *event.result);
        CountOutcome(event.result->outcome);
        latest.erase(event.index);
        if (parallel_) parallel_->FileFinished(event.index);
        if (progress_ && event.index == current_ &&
            event.result->outcome == FileOutcome::Converted) {
            progress_->FileCompleted();
        }
    }
    // The newest progress of each file still in hand.
    for (const auto& [index, report] : latest) {
        if (parallel_) {
            changed = parallel_->SamplesDone(index, report.done, report.total) || changed;
        } else if (progress_ && index == current_) {
            changed = progress_->SamplesDone(report.done, report.total) || changed;
        }
    }
    if (changed) showProgress();
}

void BatchSession::CountOutcome(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Converted:
            ++converted_;
            break;
        case FileOutcome::FolderFailed:
        case FileOutcome::FileFailed:
        case FileOutcome::Failed:
            ++failed_;
            break;
        default:  // skipped, or not reached
            break;
    }
}

void BatchSession::showProgress() {
    // The whole batch in thousandths of a file: with one job, the files before the one in hand
    // and that file's part; with several, the files finished.
    constexpr int kSteps = 1000;
    if (progress_) {
        const int before = std::max(progress_->batchBarPosition() - 1, 0);
        const int range = std::max(progress_->fileBarRange(), 1);
        emit progressed(before * kSteps + progress_->fileBarPosition() * kSteps / range,
                        progress_->batchBarRange() * kSteps);
    }
    if (parallel_) {
        emit progressed(parallel_->batchBarPosition() * kSteps,
                        parallel_->batchBarRange() * kSteps);
    }
    if (!dialog_) return;
    const auto show = [this](const auto& view) {
        dialog_->SetFileText(FileProgressLine(view.filesInHand()));
        dialog_->SetFileBar(view.fileBarPosition(), view.fileBarRange());
        dialog_->SetBatchText(
            view.batchText().empty()
                ? QString()
                : BatchProgressLine(view.batchNumber(), view.batchBarRange(), view.target()));
        dialog_->SetBatchBar(view.batchBarPosition(), view.batchBarRange());
    };
    if (progress_) show(*progress_);
    if (parallel_) show(*parallel_);
}

}  // namespace sonalto::ui
