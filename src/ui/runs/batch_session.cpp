/*
 * Runs one batch conversion on a worker thread and shows its course in the file list and the
 * progress dialog. The conversion calls FileBegun, FileProgress and FileFinished, which only store
 * reports under the lock of run_. On the window's thread deliver takes them out, updates rows,
 * counts and progress state, and calls showProgress when something changed. Just one of progress_
 * (one file at a time) and parallel_ (several at once) is set, and it decides how progress is
 * reckoned.
 */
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
    // A single file takes the one-at-a-time display even when jobs_ is above 1.
    if (jobs_ > 1 && count > 1) {
        parallel_.emplace(target_, count, dialog_->FileBarWidth());
        // Each file weighs its sample count, or 1 if that is 0. deliver adds the same weight for a
        // finished file, so the sum reaches batchSamples_ when all are done.
        for (const BatchFile& file : files_)
            batchSamples_ += std::max<uint32_t>(file.totalSamples, 1);
    } else {
        progress_.emplace(target_, count, dialog_->FileBarWidth());
    }
    // The last delivery is over by now, so listeners to ending find the final counts, with Finish
    // not yet called on the dialog.
    connect(&run_, &BackgroundRun::finished, this, [this] {
        emit ending();
        if (dialog_) dialog_->Finish();
        emit finished();
    });
}

BatchSession::~BatchSession() {
    // The worker reports into this object until it ends.
    cancel_.Request();
    // Without the request above, this would wait for the whole batch to be converted.
    run_.wait();
    if (dialog_) dialog_->Finish();
}

void BatchSession::start() {
    // A row of this batch shows nothing of an earlier one from here on: a file the batch never
    // reaches (after a cancel) would otherwise keep an old result beside this run's "Cancelled".
    for (const BatchFile& file : files_) {
        model_.SetStatus(file.row, {});
        model_.SetReason(file.row, {});
    }
    dialog_->SetBatchBar(0, static_cast<int>(files_.size()));
    dialog_->show();
    run_.start();
}

void BatchSession::FileBegun(int32_t index, const BatchFile&) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    // An event without a result means that the file has begun.
    events_.push_back(Event{index, std::nullopt});
}

void BatchSession::FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    // Replaces the file's previous report, so at most one per file waits for the next delivery,
    // however often the conversion reports.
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
        // Swapping keeps the lock for a moment only; the model and the view are updated after it
        // is released.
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
        // A file finished in this round is counted whole in finishedSamples_. Its leftover
        // progress would put it back into samplesInHand_ and count it twice.
        latest.erase(event.index);
        if (parallel_) {
            parallel_->FileFinished(event.index);
            samplesInHand_.erase(event.index);
            finishedSamples_ += std::max<uint32_t>(file.totalSamples, 1);
        }
        if (progress_ && event.index == current_ &&
            event.result->outcome == FileOutcome::Converted) {
            progress_->FileCompleted();
        }
    }
    // The newest progress of each file still in hand.
    for (const auto& [index, report] : latest) {
        if (parallel_) {
            // SamplesDone stands before the || so that it runs even when changed is already true.
            changed = parallel_->SamplesDone(index, report.done, report.total) || changed;
            const uint64_t length =
                std::max<uint32_t>(files_[static_cast<std::size_t>(index)].totalSamples, 1);
            // Capped at the file's weight, so a report beyond the listed length cannot count for
            // more than its share.
            samplesInHand_[index] = std::min(report.done, length);
        } else if (progress_ && index == current_) {
            changed = progress_->SamplesDone(report.done, report.total) || changed;
        }
    }
    if (changed) showProgress();
}

void BatchSession::emitParallelProgress() {
    constexpr int kSteps = 1000;
    uint64_t done = finishedSamples_;
    for (const auto& [index, samples] : samplesInHand_) done += samples;
    const uint64_t whole = std::max<uint64_t>(batchSamples_, 1);
    // With 44100 samples finished, 22050 in hand and 264600 in the batch, this sends 250 of 1000.
    emit progressed(static_cast<int>(std::min(done, whole) * kSteps / whole), kSteps);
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
        case FileOutcome::PairSkipped:
        case FileOutcome::TargetExistsSkipped:
        case FileOutcome::TargetIsSource:
            ++skipped_;
            break;
        default:  // not reached
            break;
    }
}

void BatchSession::showProgress() {
    // The whole batch in thousandths of a file: with one job, the files before the one in hand
    // and that file's part; with several, the files finished.
    constexpr int kSteps = 1000;
    if (progress_) {
        const int before = std::max(progress_->batchBarPosition() - 1, 0);
        // At least 1, because the next statement divides by it.
        const int range = std::max(progress_->fileBarRange(), 1);
        // At batch position 3 of 10 with the file bar at 50 of 200, this sends 2 * 1000 + 250 =
        // 2250 of 10000.
        emit progressed(before * kSteps + progress_->fileBarPosition() * kSteps / range,
                        progress_->batchBarRange() * kSteps);
    }
    if (parallel_) emitParallelProgress();
    // progressed has gone out by now, so its listeners are served even without a dialog.
    if (!dialog_) return;
    // Generic, since progress_ and parallel_ are built separately but offer the same methods for
    // the dialog.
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
