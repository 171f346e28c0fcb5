#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/file_outcome.h"
#include "base/reason.h"

namespace sonalto {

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
    Reason reason;           // a failure: what went wrong and where
    std::vector<Reason> warnings;  // a success that should still be looked at
    // Converted by a batch that measured its target: the target's integrated loudness, LUFS.
    std::optional<double> loudness;
};

}  // namespace sonalto
