#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "base/cancel_flag.h"
#include "filelist/file_loader.h"
#include "ui/runs/background_run.h"

namespace sonalto::ui {

class CAddProgressDlg;
class FileTableModel;

// One run of adding files: the loader probes on a worker thread while the one-bar dialog shows
// "Searching files..." and "Adding file n of N..."; the rows it finds are appended on the
// window's thread, a few dozen times a second at most.
class LoadSession : public QObject, private LoadObserver {
    Q_OBJECT

  public:
    LoadSession(QWidget* owner, FileTableModel& model, std::function<LoadResult(FileLoader&)> load);
    ~LoadSession() override;

    void start();
    CAddProgressDlg* dialog() const { return dialog_; }
    // Valid once finished() was emitted.
    const LoadResult& result() const { return result_; }

  signals:
    void finished();

  private:
    // LoadObserver, on the worker thread.
    void Searching() override;
    void AddingFile(int index, int total) override;
    void SetBarRange(int count) override;
    void StepBar() override;
    void FileLoaded(FileEntry entry) override;

    // On the window's thread.
    void deliver();

    FileTableModel& model_;
    CancelFlag cancel_;
    FileLoader loader_;
    std::function<LoadResult(FileLoader&)> load_;
    LoadResult result_;
    QPointer<CAddProgressDlg> dialog_;
    BackgroundRun run_;

    // Shared with the worker under run_.lock().
    QString text_;
    int range_ = 0;
    int position_ = 0;
    std::vector<FileEntry> rows_;
};

}  // namespace sonalto::ui
