#pragma once

#include <string>
#include <vector>

#include "filelist/add_progress.h"
#include "filelist/file_list_model.h"

namespace sonalto {

inline constexpr char kSearchingFilesText[] = "Searching files...";

// At most this many failed paths are listed in the report; more add "<more files>...\n" once.
inline constexpr int kMaxReportedFailures = 10;

struct LoadResult {
    int added = 0;   // new rows
    int failed = 0;  // paths that could not be read (all of them, not only the listed ten)
    bool cancelled = false;
    // "Failed to load the following files. ..." for a warning box; empty when nothing failed.
    std::string failureMessage;
};

// Probes each path into the list, in order: "Adding file a of n..." and one bar step per file,
// then the message pump, then the cancel check, so a cancel stops after the current file. Paths
// already in the list are skipped silently. `progress` may be null.
LoadResult LoadFiles(FileListModel& list, const std::vector<std::string>& paths,
                     AddProgress* progress);

// "Searching files...", the folder search, then LoadFiles.
LoadResult AddFolderContents(FileListModel& list, const std::string& folder, AddProgress* progress);

// "Searching files...", gathering the dropped files, folders and shortcuts, then LoadFiles.
LoadResult AddDroppedItems(FileListModel& list, const std::vector<std::string>& items,
                           AddProgress* progress);

// The warning text for a report of failed paths ("" when the report is empty).
std::string LoadFailureMessage(const std::string& report);

}  // namespace sonalto
