/*
 * Runs one batch conversion in the background and shows it in the progress dialog and the file
 * table. The run reports through FileBegun, FileProgress and FileFinished, which only store what
 * they are told under the run's lock. Deliver takes the stored reports out and applies them to the
 * table, the view and the progress texts. The destructor cancels the run and waits for it.
 */
#include "ui/batch_session.h"

#include "base/path_text.h"
#include "convert/status_text.h"
#include "ui/file_list_ctrl.h"
#include "ui/progress_dialogs.h"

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
      run_([this] { RunBatch(settings_, files_, target_, *this, cancel_); },
           [this] { Deliver(); }) {
    // Closing the dialog deletes it, even while the batch runs; hence the tests of dialog_ before
    // its later uses.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowModality(Qt::WindowModal);
    progress_.emplace(target_, static_cast<int32_t>(files_.size()), dialog_->FileBarWidth());
    // This only asks for the end; the dialog is finished by the handler below once the run reports
    // that it is over.
    connect(dialog_, &CConvertProgressDlg::cancelRequested, this, [this] { cancel_.Request(); });
    connect(&run_, &BackgroundRun::finished, this, [this] {
        if (dialog_) dialog_->Finish();
        emit finished();
    });
}

BatchSession::~BatchSession() {
    // The worker reports into this object until it ends.
    cancel_.Request();
    // Must come before the members are destroyed, since the run uses files_, cancel_ and the event
    // list.
    run_.Wait();
    if (dialog_) dialog_->Finish();
}

void BatchSession::Start() {
    dialog_->SetBatchBar(0, static_cast<int>(files_.size()));
    dialog_->show();
    run_.Start();
}

void BatchSession::FileBegun(int32_t index, const BatchFile&) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    // An event without a result means that the file has begun; FileFinished stores one with a
    // result.
    events_.push_back(Event{index, std::nullopt});
}

void BatchSession::FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    // Overwritten rather than queued, so frequent reports take no extra memory and only the newest
    // is shown.
    latest_ = Progress{index, samplesDone, totalSamples};
}

void BatchSession::FileFinished(int32_t index, const BatchFile&, const FileResult& result) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    events_.push_back(Event{index, result});
}

void BatchSession::Deliver() {
    std::vector<Event> events;
    Progress latest;
    {
        // The lock covers only the swap and the copy, so the run is not held up while the table
        // and the dialog are updated.
        const std::lock_guard<std::mutex> hold(run_.lock());
        events.swap(events_);
        latest = latest_;
    }
    bool changed = !events.empty();
    for (const Event& event : events) {
        const BatchFile& file = files_[static_cast<std::size_t>(event.index)];
        if (!event.result) {
            // Later results and progress are matched against this index, so those of another file
            // do not move the bars.
            current_ = event.index;
            view_.EnsureRowVisible(file.row);
            model_.SetStatus(file.row, kConvertingStatus);
            // The index counts from 0 and the shown number from 1.
            progress_->FileBegun(event.index + 1, FileNameOf(file.sourcePath));
            continue;
        }
        model_.SetStatus(file.row, StatusText(*event.result));
        model_.SetTargetPath(file.row, event.result->targetPath);
        // Only a converted file counts as completed here; any other outcome just sets its status
        // and target path in the table.
        if (event.index == current_ && event.result->outcome == FileOutcome::Converted) {
            progress_->FileCompleted();
        }
    }
    // The newest progress counts only for the file the dialog shows, while it converts.
    if (latest.index == current_ && current_ >= 0) {
        // SamplesDone stands left of the || so that it runs even when changed is already true.
        changed = progress_->SamplesDone(latest.done, latest.total) || changed;
    }
    if (changed) ShowProgress();
}

void BatchSession::ShowProgress() {
    // The user may have closed the dialog; the table is still kept up to date by Deliver.
    if (!dialog_) return;
    dialog_->SetFileText(QString::fromStdString(progress_->fileText()));
    dialog_->SetFileBar(progress_->fileBarPosition(), progress_->fileBarRange());
    dialog_->SetBatchText(QString::fromStdString(progress_->batchText()));
    dialog_->SetBatchBar(progress_->batchBarPosition(), progress_->batchBarRange());
}

}  // namespace sonalto::ui
