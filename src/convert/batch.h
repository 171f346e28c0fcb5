#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/cancel_flag.h"
#include "base/format_code.h"
#include "convert/file_result.h"
#include "convert/routes.h"
#include "convert/target_path.h"
#include "filelist/file_list_model.h"
#include "settings/app_settings.h"

namespace sonalto {

// One file of a batch, copied from its row when the batch starts: the batch never touches the
// list, so the list may be painted (or even changed) while the batch runs on another thread.
struct BatchFile {
    int32_t row = 0;  // the caller's name for the row; handed back with the file's events
    std::string sourcePath;
    FormatCode format{};
    uint32_t totalSamples = 0;  // the length the list shows, for the caller's own use
    // With an output folder: the folder under it (relative, ending in '/', or empty for the
    // output folder itself) that the target goes into, instead of what CreateDirs says.
    std::optional<std::string> outputSubfolder;
    // The folder the source was found in relative to the argument that named it ("a/b/", or ""
    // for a file named itself), for a name pattern's {folder}. When unset, {folder} is the
    // source's whole folder path, as CreateDirs recreates it.
    std::optional<std::string> relativeFolder;
};

// What a batch tells the front end that runs it; `index` is the file's position in the batch.
// With one job, every call comes from the thread that runs the batch, in batch order. With
// several, each file's calls come from the worker converting it, in order for that file (its
// FileFinished from the thread that flushed its target to disk, once that is done), and calls
// for different files may come at the same time: the observer guards what it shares. The
// front end decides what to do with them (a window hands them over to its own thread); the
// engine never calls into a UI.
class BatchObserver {
  public:
    virtual ~BatchObserver() = default;
    // File `index` begins (so index + 1 files of the batch have begun).
    virtual void FileBegun(int32_t index, const BatchFile& file) = 0;
    // Samples read of the source's announced total, after every chunk.
    virtual void FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) = 0;
    // The file is done; for Converted, the target exists and is not empty.
    virtual void FileFinished(int32_t index, const BatchFile& file, const FileResult& result) = 0;
};

// Converts `files` to `targetFormat`. Targets are planned for the whole batch before the first
// file starts, in batch order: a name given to one file is never given to a later one. Then
// each file: its route for the pair (or a refusal, the skip of a pair without a route, a
// failure), and its result. With `jobs` above 1, that many workers take the files in batch order
// and convert them at once; a file whose source an earlier file's target replaces (or whose
// target replaces an earlier file's source) waits for that file, so every file sees what it
// would see one file at a time; a worker goes on to its next file while its last target is
// flushed to disk, which must succeed before that file counts as converted. The last file to
// start (a batch's only file, too) decodes and encodes on two threads, or a long one to WAV is
// decoded in stretches on the free cores, since cores would idle otherwise; its target is the
// same. A cancel
// (any thread may set `cancel`) ends the files in hand at
// their next chunk; each is Cancelled unless it completed, and the files not started get no
// result. `rules` may ask for a dry run: every file is planned and reported as the run would
// report it (a file that would convert is reported Converted to its planned target), and
// nothing is written. The results go to the observer only: beyond the files and their plans the
// batch keeps nothing per file, so a batch of any length runs in the same memory per file.
void ConvertBatch(const AppSettings& settings, const std::vector<BatchFile>& files,
                  FormatCode targetFormat, BatchObserver& observer, const CancelFlag& cancel,
                  const Router& routes = DefaultRoutes(), int jobs = 1,
                  const BatchRules& rules = {});

// ConvertBatch, returning the results of the files that were started, in batch order.
std::vector<FileResult> RunBatch(const AppSettings& settings, const std::vector<BatchFile>& files,
                                 FormatCode targetFormat, BatchObserver& observer,
                                 const CancelFlag& cancel, const Router& routes = DefaultRoutes(),
                                 int jobs = 1, const BatchRules& rules = {});

// The number of jobs a batch runs with: `requested` when above 0, otherwise one per core this
// process may use (its affinity mask and cgroup CPU quota, UsableCores).
int JobsOrCores(int requested);

enum class BatchStart {
    Started,
    NoSelection,  // a convert of the selection with no row selected
    EmptyList,    // a convert of every row on an empty list
};

// The message the caller shows (captioned "Sonalto", information icon) when no batch started;
// empty for BatchStart::Started.
const char* BatchStartMessage(BatchStart start);

// The files of a convert command: every row of the list, or the selected rows (given in list
// order), copied from the list. `start` says whether a batch starts at all.
struct BatchFiles {
    BatchStart start = BatchStart::Started;
    std::vector<BatchFile> files;
};
BatchFiles FilesOfAllRows(const FileListModel& list);
BatchFiles FilesOfSelectedRows(const FileListModel& list, const std::vector<int>& selectedRows);

// Shows a file's result in its row: the status text, and the target path (emptied when the file
// did not convert).
void ApplyResult(FileListModel& list, int row, const FileResult& result);

// The file manager shows the first target of a batch: walking the target paths of the batch's
// rows in batch order (rows the batch did not reach keep an earlier batch's target), the first
// that names an existing file that is not a folder.
std::optional<std::string> FirstTargetToShow(const std::vector<std::string>& targetPaths);

}  // namespace sonalto
