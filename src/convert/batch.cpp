#include "convert/batch.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "base/file_queries.h"
#include "base/path_text.h"
#include "base/usable_cores.h"
#include "convert/album_loudness.h"
#include "convert/batch_plan.h"
#include "convert/loudness_plan.h"
#include "convert/status_text.h"
#include "convert/target_commit.h"
#include "convert/temp_target.h"

namespace sonalto {

namespace {

// A route's success counts only when it left a non-empty file behind.
bool TargetWritten(const std::string& targetPath) {
    uint32_t size = 0;
    return FileSize32(targetPath, size) && size != 0;
}

// A complete target whose flush and move were left to the batch's commits.
struct TakenCommit {
    std::unique_ptr<TempTarget> target;
    std::string targetPath;
    std::string sourcePath;
    Placing placing = Placing::NextFreeName;
};

// Hands one file's progress to the observer and the batch's cancel flag to its route; with
// `takeCommits`, keeps the file's complete target for the batch to commit.
class BatchFileMonitor final : public FileMonitor {
  public:
    BatchFileMonitor(BatchObserver& observer, int32_t index, const CancelFlag& cancel,
                     int freeCores, bool takeCommits, std::optional<MeasuredLoudness> measured)
        : observer_(observer),
          index_(index),
          cancel_(cancel),
          freeCores_(freeCores),
          takeCommits_(takeCommits),
          measured_(measured) {}
    void Progress(uint64_t samplesDone, uint64_t totalSamples) override {
        observer_.FileProgress(index_, samplesDone, totalSamples);
    }
    bool cancelled() const override { return cancel_.requested(); }
    bool spareCore() const override { return freeCores_ > 1; }
    int freeCores() const override { return freeCores_; }
    void Failed(const Reason& reason) override {
        if (reason_.empty()) reason_ = reason;
    }
    void Warn(const Reason& warning) override { warnings_.push_back(warning); }
    void Placed(const std::string& targetPath) override { placed_ = targetPath; }
    void KeptExisting(const std::string& targetPath) override { kept_ = targetPath; }
    std::optional<MeasuredLoudness> measuredLoudness() const override { return measured_; }
    void TargetLoudness(double lufs) override { loudness_ = lufs; }
    bool TakeCommit(std::unique_ptr<TempTarget>& target, const std::string& targetPath,
                    const std::string& sourcePath, Placing placing) override {
        if (!takeCommits_) return false;
        taken_ = TakenCommit{std::move(target), targetPath, sourcePath, placing};
        return true;
    }

    const Reason& reason() const { return reason_; }
    const std::vector<Reason>& warnings() const { return warnings_; }
    // Empty when the target went where it was planned.
    const std::string& placed() const { return placed_; }
    const std::string& kept() const { return kept_; }
    std::optional<TakenCommit>& taken() { return taken_; }
    std::optional<double> loudness() const { return loudness_; }

  private:
    Reason reason_;
    std::string placed_;
    std::string kept_;
    std::vector<Reason> warnings_;
    BatchObserver& observer_;
    int32_t index_;
    const CancelFlag& cancel_;
    int freeCores_;
    bool takeCommits_;
    std::optional<MeasuredLoudness> measured_;
    std::optional<TakenCommit> taken_;
    std::optional<double> loudness_;
};

// What a file came to: the route returned `converted`, or the batch's commit of its target put
// it in place; `reason` is why it failed, when it did. `placed`: the name another run left the
// target, when not the planned one; `kept`: skip found another run's file at the target.
struct RouteEnd {
    bool converted = false;
    Reason reason;
    std::vector<Reason> warnings;
    std::string placed;
    std::string kept;
    std::optional<double> loudness;  // of the target, when the conversion measured it
};

FileResult RouteResult(const FilePlan& plan, const RouteEnd& end) {
    const std::string& target = end.placed.empty() ? plan.targetPath : end.placed;
    if (end.converted && TargetWritten(target)) {
        FileResult result{FileOutcome::Converted, target, {}};
        result.warnings = end.warnings;
        result.loudness = end.loudness;
        return result;
    }
    // Skip: another run's target appeared meanwhile, and a kept target counts as done.
    if (!end.converted && !end.kept.empty()) {
        return FileResult{FileOutcome::TargetExistsSkipped, {}, end.kept};
    }
    FileResult failed{FileOutcome::Failed, {}, {}};
    failed.reason = !end.reason.empty() ? end.reason
                                        : Reason(end.converted ? ReasonCode::TargetMissing
                                                               : ReasonCode::ConversionFailed);
    return failed;
}

// A file that did not convert while the user cancelled was stopped by the cancel (or would be
// reported after it): it shows the cancel.
FileResult ShownResult(FileResult result, const CancelFlag& cancel) {
    if (cancel.requested() && result.outcome != FileOutcome::Converted) {
        return FileResult{FileOutcome::Cancelled, {}, {}};
    }
    return result;
}

// Called once a file's result has been reported to the observer.
using FileReported = std::function<void()>;

// One file of the batch from its beginning to its result. `freeCores`: the cores it may keep busy;
// more than 1 when no other file will start while it converts, so other threads may share its
// work. With `commits`, a target the route completed is flushed and moved there, and the file is
// reported from the committing thread once that is done; `reported` is called after the report,
// wherever it came from.
void ConvertOne(const AppSettings& settings, const std::vector<BatchFile>& files,
                const std::vector<FilePlan>& plans, const MeasuredFiles& measured, std::size_t i,
                BatchObserver& observer, const CancelFlag& cancel, int freeCores,
                TargetCommits* commits = nullptr, const FileReported& reported = {}) {
    const auto index = static_cast<int32_t>(i);
    const BatchFile& file = files[i];
    const FilePlan& plan = plans[i];
    observer.FileBegun(index, file);
    if (plan.outcome) {
        observer.FileFinished(index, file, ShownResult(*plan.outcome, cancel));
        if (reported) reported();
        return;
    }
    BatchFileMonitor monitor(observer, index, cancel, freeCores, commits != nullptr,
                             i < measured.size() ? measured[i] : std::nullopt);
    const bool converted = plan.route(settings, file.sourcePath, plan.targetPath, monitor);
    if (converted && monitor.taken() && commits) {
        TakenCommit& taken = *monitor.taken();
        commits->Add(
            std::move(taken.target), std::move(taken.targetPath), std::move(taken.sourcePath),
            taken.placing,
            [&observer, &file, &plan, &cancel, index, reported, warnings = monitor.warnings(),
             loudness = monitor.loudness()](const CommitOutcome& outcome) {
                RouteEnd end{outcome.inPlace, outcome.failure, warnings,
                             outcome.placed,  outcome.kept,    loudness};
                if (!outcome.warning.empty()) end.warnings.push_back(outcome.warning);
                observer.FileFinished(index, file, ShownResult(RouteResult(plan, end), cancel));
                if (reported) reported();
            });
        return;
    }
    const RouteEnd end{converted,        monitor.reason(), monitor.warnings(),
                       monitor.placed(), monitor.kept(),   monitor.loudness()};
    observer.FileFinished(index, file, ShownResult(RouteResult(plan, end), cancel));
    if (reported) reported();
}

// True when file `later` must wait for file `earlier`: one's target replaces the other's source.
bool MustFollow(const std::vector<BatchFile>& files, const std::vector<FilePlan>& plans,
                std::size_t earlier, std::size_t later) {
    const std::string& earlierTarget = plans[earlier].targetPath;
    const std::string& laterTarget = plans[later].targetPath;
    return (!earlierTarget.empty() && earlierTarget == files[later].sourcePath) ||
           (!laterTarget.empty() && laterTarget == files[earlier].sourcePath);
}

// The temporary files that killed runs left in the folders this batch writes to go before it
// writes there itself; each folder is read once.
void RemoveStaleTemporaryFiles(const std::vector<FilePlan>& plans) {
    std::unordered_set<std::string> folders;
    for (const FilePlan& plan : plans) {
        if (plan.outcome || plan.targetPath.empty()) continue;
        std::string folder = FolderOf(plan.targetPath);
        if (folders.insert(folder).second) TempTarget::RemoveStale(folder);
    }
}

// Workers take the files in batch order. A worker hands each complete target to the batch's
// commits and goes on with the next file while the disk takes the last one in; a file counts as
// finished (for the files that must follow it, too) once its target is in place.
void ConvertInParallel(const AppSettings& settings, const std::vector<BatchFile>& files,
                       const std::vector<FilePlan>& plans, const MeasuredFiles& measured,
                       BatchObserver& observer, const CancelFlag& cancel, int jobs) {
    std::mutex lock;
    std::condition_variable fileDone;
    std::size_t next = 0;
    std::vector<char> finished(files.size(), 0);
    // Declared after what its reports touch, so that every commit is done before those go.
    TargetCommits commits(static_cast<std::size_t>(jobs));

    const auto work = [&] {
        for (;;) {
            std::size_t i = 0;
            bool lastToStart = false;
            {
                std::unique_lock<std::mutex> hold(lock);
                if (next >= files.size() || cancel.requested()) return;
                i = next++;
                lastToStart = next == files.size();
                fileDone.wait(hold, [&] {
                    for (std::size_t earlier = 0; earlier < i; ++earlier) {
                        if (!finished[earlier] && MustFollow(files, plans, earlier, i)) {
                            return false;
                        }
                    }
                    return true;
                });
            }
            // The last file to start has the core of the first worker to finish beside it.
            ConvertOne(settings, files, plans, measured, i, observer, cancel, lastToStart ? 2 : 1,
                       &commits, [&, i] {
                           {
                               const std::lock_guard<std::mutex> hold(lock);
                               finished[i] = 1;
                           }
                           fileDone.notify_all();
                       });
        }
    };
    std::vector<std::thread> workers;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(jobs), files.size());
    for (std::size_t w = 1; w < count; ++w) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
}

// A dry run: each file's result is its plan.
void ReportPlans(const std::vector<BatchFile>& files, const std::vector<FilePlan>& plans,
                 BatchObserver& observer) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        observer.FileBegun(index, files[i]);
        observer.FileFinished(index, files[i],
                              plans[i].outcome
                                  ? *plans[i].outcome
                                  : FileResult{FileOutcome::Converted, plans[i].targetPath, {}});
    }
}

// Passes every report on and keeps each file's result, for RunBatch.
class ResultCollector final : public BatchObserver {
  public:
    ResultCollector(BatchObserver& observer, std::size_t fileCount)
        : observer_(observer), results_(fileCount) {}

    void FileBegun(int32_t index, const BatchFile& file) override {
        observer_.FileBegun(index, file);
    }
    void FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) override {
        observer_.FileProgress(index, samplesDone, totalSamples);
    }
    void FileFinished(int32_t index, const BatchFile& file, const FileResult& result) override {
        observer_.FileFinished(index, file, result);
        const std::lock_guard<std::mutex> hold(lock_);
        results_[static_cast<std::size_t>(index)] = result;
    }

    // Files are started in batch order and every file started finishes, so those that got a
    // result are a prefix of the batch.
    std::vector<FileResult> TakeStarted() {
        std::vector<FileResult> started;
        for (std::optional<FileResult>& result : results_) {
            if (!result) break;
            started.push_back(std::move(*result));
        }
        return started;
    }

  private:
    BatchObserver& observer_;
    std::mutex lock_;
    std::vector<std::optional<FileResult>> results_;
};

}  // namespace

void ConvertBatch(const AppSettings& settings, const std::vector<BatchFile>& files,
                  FormatCode targetFormat, BatchObserver& observer, const CancelFlag& cancel,
                  const Router& routes, int jobs, const BatchRules& rules) {
    const std::vector<FilePlan> plans =
        PlanBatch(settings, files, targetFormat, routes, rules, &cancel);
    // Planning cut short by a cancel: no file starts. One file at a time, the first file is the
    // one in hand and shows the cancel, as it would had the cancel come just after planning.
    if (plans.size() < files.size()) {
        if (!files.empty() && !(jobs > 1 && files.size() > 1)) {
            observer.FileBegun(0, files[0]);
            observer.FileFinished(0, files[0], FileResult{FileOutcome::Cancelled, {}, {}});
        }
        return;
    }
    if (rules.dryRun) return ReportPlans(files, plans, observer);
    RemoveStaleTemporaryFiles(plans);
    MeasuredFiles measured;
    if (MeasuresLoudness(settings, targetFormat) && settings.ReplayGainAlbum != 0) {
        std::optional<MeasuredFiles> albums =
            MeasureAlbumsAhead(settings, files, plans, targetFormat, cancel, jobs);
        // A cancel while measuring: no target was written; the first file shows the cancel.
        if (!albums) {
            if (!files.empty()) {
                observer.FileBegun(0, files[0]);
                observer.FileFinished(0, files[0], FileResult{FileOutcome::Cancelled, {}, {}});
            }
            return;
        }
        measured = std::move(*albums);
    }
    if (jobs > 1 && files.size() > 1) {
        return ConvertInParallel(settings, files, plans, measured, observer, cancel, jobs);
    }
    // One job converts the files one after another on one thread, as it always has; a batch of
    // one file with jobs to spare shares that file's work between as many threads.
    const int freeCores = std::max(jobs, 1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        ConvertOne(settings, files, plans, measured, i, observer, cancel, freeCores);
        if (cancel.requested()) break;
    }
}

std::vector<FileResult> RunBatch(const AppSettings& settings, const std::vector<BatchFile>& files,
                                 FormatCode targetFormat, BatchObserver& observer,
                                 const CancelFlag& cancel, const Router& routes, int jobs,
                                 const BatchRules& rules) {
    ResultCollector collector(observer, files.size());
    ConvertBatch(settings, files, targetFormat, collector, cancel, routes, jobs, rules);
    return collector.TakeStarted();
}

int JobsOrCores(int requested) {
    if (requested > 0) return requested;
    return std::clamp(UsableCores(), 1, static_cast<int>(AppSettings::kMaxConvertJobs));
}

const char* BatchStartMessage(BatchStart start) {
    switch (start) {
        case BatchStart::NoSelection:
            return "You should select a file at least.";
        case BatchStart::EmptyList:
            return "There aren't files in list.";
        case BatchStart::Started:
            break;
    }
    return "";
}

namespace {

std::vector<BatchFile> FilesOfRows(const FileListModel& list, const std::vector<int>& rows) {
    std::vector<BatchFile> files;
    files.reserve(rows.size());
    for (int row : rows) {
        const FileEntry& entry = list.entry(row);
        files.push_back(BatchFile{row, entry.sourcePath, entry.format, entry.totalSamples, {}, {}});
    }
    return files;
}

}  // namespace

BatchFiles FilesOfAllRows(const FileListModel& list) {
    if (list.rowCount() <= 0) return BatchFiles{BatchStart::EmptyList, {}};
    std::vector<int> rows(static_cast<std::size_t>(list.rowCount()));
    for (int row = 0; row < list.rowCount(); ++row) rows[static_cast<std::size_t>(row)] = row;
    return BatchFiles{BatchStart::Started, FilesOfRows(list, rows)};
}

BatchFiles FilesOfSelectedRows(const FileListModel& list, const std::vector<int>& selectedRows) {
    if (selectedRows.empty()) return BatchFiles{BatchStart::NoSelection, {}};
    return BatchFiles{BatchStart::Started, FilesOfRows(list, selectedRows)};
}

void ApplyResult(FileListModel& list, int row, const FileResult& result) {
    list.SetStatus(row, StatusText(result));
    list.SetOutcome(row, result.outcome, result.failedPath);
    list.SetTargetPath(row, result.targetPath);
    list.SetReason(row, ResultNotes(result));
    list.SetLoudness(row, result.loudness);
}

std::optional<std::string> FirstTargetToShow(const std::vector<std::string>& targetPaths) {
    for (const std::string& path : targetPaths) {
        if (!path.empty() && FileExists(path) && !IsFolder(path)) return path;
    }
    return std::nullopt;
}

}  // namespace sonalto
