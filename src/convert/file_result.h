#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sonalto {

// How one file of a batch ended.
enum class FileOutcome {
    Converted,            // the target is complete at targetPath
    TargetIsSource,       // overwrite was asked, but the target is the source itself
    TargetExistsSkipped,  // the target exists and the option says skip
    FolderFailed,         // the output folder (failedPath) could not be created
    FileFailed,           // the target (failedPath) could not be created
    PairSkipped,          // no route between these formats unless all pairs are asked for
    Failed,               // the conversion failed, or the source format has no route
    Cancelled,            // the user stopped the batch during this file
};

// The result of one file, as the engine reports it; StatusText turns it into the text of the
// list's "Status" column.
struct FileResult {
    FileResult() = default;
    FileResult(FileOutcome outcome, std::string targetPath, std::string failedPath)
        : outcome(outcome), targetPath(std::move(targetPath)), failedPath(std::move(failedPath)) {}

    FileOutcome outcome = FileOutcome::Failed;
    std::string targetPath;  // Converted: the written target; otherwise empty
    std::string failedPath;  // FolderFailed, FileFailed: the folder or file named in the status;
                             // TargetExistsSkipped: the existing target that was kept
    std::string reason;      // a failure: what went wrong and where, in a few words
    std::vector<std::string> warnings;  // a success that should still be looked at
};

}  // namespace sonalto
