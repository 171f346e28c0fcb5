#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/cancel_flag.h"
#include "base/reason.h"
#include "filelist/file_list_model.h"

namespace sonalto {

inline constexpr char kSearchingFilesText[] = "Searching files...";

// At most this many failed paths are listed in the report; more add "<more files>...\n" once.
inline constexpr int kMaxReportedFailures = 10;

// A path that could not be loaded, and why, where the probe said.
struct LoadFailure {
    std::string path;
    Reason reason;  // empty when the probe said nothing
};

struct LoadResult {
    int added = 0;   // new rows
    int failed = 0;  // paths that could not be read (all of them, not only the listed ten)
    bool cancelled = false;
    // The first kMaxReportedFailures of them, in order, for a front end that words the report.
    std::vector<LoadFailure> listedFailures;
    // "Failed to load the following files. ..." for a warning box; empty when nothing failed.
    std::string failureMessage;
};

// What a loading run shows and the rows it finds, told on the thread that loads. A window that
// loads on a worker hands each call over to its own thread, which owns the list.
class LoadObserver {
  public:
    virtual ~LoadObserver() = default;
    // Before the folder search or the gathering of dropped items ("Searching files...").
    virtual void Searching() = 0;
    // As the file at `index` (from 0) of `total` begins ("Adding file n of N...").
    virtual void AddingFile(int index, int total) = 0;
    // Range 0..count, position 0; one step as each file begins.
    virtual void SetBarRange(int count) = 0;
    virtual void StepBar() = 0;
    // A file that probed well and is not listed yet: its new row, in order.
    virtual void FileLoaded(FileEntry entry) = 0;
};

// Probes files for a list without touching it, so it may run on any thread: it starts from a
// copy of the paths the list holds and the list's probe, and hands every new row to the observer.
// A cancel stops the run after the file in hand.
class FileLoader {
  public:
    FileLoader(const FileListModel& list, LoadObserver& observer, const CancelFlag& cancel);

    // Probes each path in order. Paths already listed (or loaded earlier in this run) are
    // skipped silently.
    LoadResult LoadFiles(const std::vector<std::string>& paths);
    // "Searching files...", the folder search, then LoadFiles.
    LoadResult AddFolderContents(const std::string& folder);
    // "Searching files...", gathering the dropped files, folders and shortcuts, then LoadFiles.
    LoadResult AddDroppedItems(const std::vector<std::string>& items);

  private:
    std::unordered_set<std::string> listed_;
    ProbeFunction probe_;
    LoadObserver& observer_;
    const CancelFlag& cancel_;
};

// Fills a list on the thread that owns it: every loaded row is appended at once. The texts and
// the bar go nowhere.
class ListFiller : public LoadObserver {
  public:
    explicit ListFiller(FileListModel& list) : list_(list) {}
    void Searching() override {}
    void AddingFile(int, int) override {}
    void SetBarRange(int) override {}
    void StepBar() override {}
    void FileLoaded(FileEntry entry) override { list_.InsertEntryRow(std::move(entry)); }

  private:
    FileListModel& list_;
};

// "Adding file n of N...", for the file at `index` (from 0) of `total`.
std::string AddingFileText(int index, int total);

// One path's turn in a loading run, the same for the window's list and the command line's batch:
// the path made absolute and normal, and what probing it gave. A path the list already holds
// (`isListed`) is never opened again and is no failure either.
struct PathTurn {
    std::string normal;  // empty when the path cannot be made absolute
    bool listedBefore = false;
    Probed probed{std::nullopt};

    bool failed() const { return !listedBefore && !probed.entry; }
};
PathTurn TakePathTurn(const std::string& path,
                      const std::function<bool(const std::string& normal)>& isListed,
                      const ProbeFunction& probe);

// The warning text for a report of failed paths ("" when the report is empty).
std::string LoadFailureMessage(const std::string& report);

}  // namespace sonalto
