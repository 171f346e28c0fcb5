#pragma once

#include <string>
#include <vector>

namespace sonalto {

// What became of one companion file.
struct CompanionCopy {
    enum class Outcome {
        Copied,  // a new file at `target`
        Same,    // `target` already holds the same bytes
        Kept,    // a different file exists and the existing-target option says skip
        Failed,  // `reason` says why
    };
    std::string source;
    std::string target;
    Outcome outcome = Outcome::Failed;
    std::string reason;
};

// How an existing file of a companion's name is treated, as the existing-target option says.
enum class CompanionExists { Rename, Overwrite, Skip };

// Copies the files of `sourceFolder` whose names `names` lists (names separated by spaces,
// compared without regard to ASCII case; "*.cue" stands for every name ending in ".cue",
// as the stored CompanionNames has them) into `targetFolder` (both with
// their trailing '/'), each through a temporary file renamed into place once complete and on
// the disk, so no partial copy ever carries the name. A file already there with the same bytes
// is left alone; another one is renamed past (name_1.jpg), replaced or kept as `exists` says.
// With `dryRun` nothing is written, and the outcomes say what a run would do.
std::vector<CompanionCopy> CopyCompanions(const std::string& sourceFolder,
                                          const std::string& targetFolder, const std::string& names,
                                          CompanionExists exists, bool dryRun);

}  // namespace sonalto
