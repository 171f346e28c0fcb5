#pragma once

namespace sonalto {

// How one file of a batch ended. The engine reports it, a list row keeps it, and each front end
// words it in its own language ("Status" column, the command line's status).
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

}  // namespace sonalto
