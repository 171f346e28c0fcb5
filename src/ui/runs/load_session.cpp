/*
 * Adds files on a worker thread and shows the result in the window. The worker's callbacks only
 * write the shared text, bar and row fields under the lock of run_; deliver() takes them out under
 * that lock and touches the model and the dialog after letting it go. Nothing loads before
 * start(), and the destructor requests a cancel and waits, so the worker cannot call into a dead
 * object.
 */
#include "ui/runs/load_session.h"

#include "ui/runs/progress_dialogs.h"
#include "ui/window/core_texts.h"
#include "ui/window/file_list_ctrl.h"

namespace sonalto::ui {

LoadSession::LoadSession(QWidget* owner, FileTableModel& model,
                         std::function<LoadResult(FileLoader&)> load)
    : model_(model),
      loader_(model.list(), *this, cancel_),
      load_(std::move(load)),
      dialog_(new CAddProgressDlg(owner)),
      run_([this] { result_ = load_(loader_); }, [this] { deliver(); }) {
    dialog_->AttachTo(cancel_);
    connect(&run_, &BackgroundRun::finished, this, [this] {
        if (dialog_) dialog_->Finish();
        emit finished();
    });
}

LoadSession::~LoadSession() {
    // The worker reports into this object until it ends.
    cancel_.Request();
    run_.wait();
    if (dialog_) dialog_->Finish();
}

void LoadSession::start() {
    dialog_->show();
    run_.start();
}

void LoadSession::Searching() {
    const std::lock_guard<std::mutex> hold(run_.lock());
    text_ = LoadProgressText(0, -1);
}

void LoadSession::AddingFile(int index, int total) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    text_ = LoadProgressText(index, total);
}

void LoadSession::SetBarRange(int count) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    range_ = count;
    position_ = 0;
}

void LoadSession::StepBar() {
    const std::lock_guard<std::mutex> hold(run_.lock());
    // A step past the range is dropped: with a range of 3, a fourth step leaves the position at 3.
    if (position_ < range_) ++position_;
}

void LoadSession::FileLoaded(FileEntry entry) {
    const std::lock_guard<std::mutex> hold(run_.lock());
    rows_.push_back(std::move(entry));
}

void LoadSession::deliver() {
    std::vector<FileEntry> rows;
    QString text;
    int range = 0, position = 0;
    {
        const std::lock_guard<std::mutex> hold(run_.lock());
        // The swap leaves rows_ empty, so a row is inserted once even though deliver() runs
        // repeatedly.
        rows.swap(rows_);
        text = text_;
        range = range_;
        position = position_;
    }
    model_.InsertEntryRows(std::move(rows));
    if (dialog_) {
        dialog_->SetText(text);
        dialog_->SetBar(position, range);
    }
}

}  // namespace sonalto::ui
