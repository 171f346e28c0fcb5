#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <optional>
#include <vector>

#include "base/cancel_flag.h"
#include "convert/batch.h"
#include "convert/progress_view.h"
#include "ui/runs/background_run.h"
#include "ui/runs/wait_cursor.h"

namespace sonalto::ui {

class CConvertProgressDlg;
class CFileListCtrl;
class FileTableModel;

// One batch run from the window: the engine converts on worker threads (ConvertJobs of them, or
// one per core) while the two-bar dialog shows the files in hand and the position in the batch;
// each file's "Converting..." and its result reach its row on the window's thread, in the order
// they happened, a few dozen times a second at most.
class BatchSession : public QObject, private BatchObserver {
    Q_OBJECT

  public:
    BatchSession(QWidget* owner, FileTableModel& model, CFileListCtrl& view,
                 const AppSettings& settings, std::vector<BatchFile> files, FormatCode target);
    ~BatchSession() override;

    void start();
    CConvertProgressDlg* dialog() const { return dialog_; }
    const std::vector<BatchFile>& files() const { return files_; }
    // Files converted and files that failed so far.
    int converted() const { return converted_; }
    int failed() const { return failed_; }
    // Files skipped by a rule (the pair, an existing target, the target being the source).
    int skipped() const { return skipped_; }

  signals:
    // The batch bar moved.
    void progressed(int position, int range);
    // The work has ended; the dialog is still open.
    void ending();
    void finished();

  private:
    // BatchObserver, on the worker thread.
    void FileBegun(int32_t index, const BatchFile& file) override;
    void FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) override;
    void FileFinished(int32_t index, const BatchFile& file, const FileResult& result) override;

    // On the window's thread.
    void deliver();
    void CountOutcome(FileOutcome outcome);
    void showProgress();
    void emitParallelProgress();

    struct Event {
        int32_t index = 0;
        std::optional<FileResult> result;  // none: the file began
    };
    struct Progress {
        int32_t index = -1;
        uint64_t done = 0;
        uint64_t total = 0;
    };

    FileTableModel& model_;
    CFileListCtrl& view_;
    const AppSettings settings_;
    const std::vector<BatchFile> files_;
    const FormatCode target_;
    CancelFlag cancel_;
    WaitCursor waitCursor_;  // for the whole run
    QPointer<CConvertProgressDlg> dialog_;
    const int jobs_;
    std::optional<BatchProgressView> progress_;     // one job
    std::optional<ParallelProgressView> parallel_;  // several
    int32_t current_ = -1;                          // the file the dialog shows, with one job
    // With several jobs, the launcher entry follows the audio of the whole batch: the lengths
    // the list shows, the samples of the files finished and the newest count of those in hand.
    uint64_t batchSamples_ = 0;
    uint64_t finishedSamples_ = 0;
    std::map<int32_t, uint64_t> samplesInHand_;
    int converted_ = 0;
    int failed_ = 0;
    int skipped_ = 0;
    BackgroundRun run_;

    // Shared with the workers under run_.lock(): the events in order, and the newest progress of
    // each file in hand.
    std::vector<Event> events_;
    std::map<int32_t, Progress> latest_;
};

}  // namespace sonalto::ui
