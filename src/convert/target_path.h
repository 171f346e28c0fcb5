#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/format_code.h"
#include "convert/file_result.h"
#include "settings/app_settings.h"

namespace sonalto {

// Where a file's target goes, or why the file is refused.
struct PreparedTarget {
    std::string path;                   // the target, when accepted
    std::optional<FileResult> refusal;  // TargetIsSource, TargetExistsSkipped, FolderFailed or
                                        // FileFailed, with the path the status names
    bool accepted() const { return !refusal; }
};

// Rules of one batch beyond the stored settings, set by the command line.
struct BatchRules {
    // Under overwrite: an existing target modified no earlier than its source is kept, and the
    // file is skipped as under the skip option.
    bool replaceOnlyOlder = false;
    // Decide every target as a real run would, but create nothing: no folder, no probe file.
    bool dryRun = false;
};

// How the targets given to earlier files of the same batch count for a later file.
enum class EarlierTargets {
    // Passed over as an automatic rename would, whatever the existing-target option: two sources
    // of one stem never write the same target. For a file that will be converted.
    PassOver,
    // As files that exist, as they will by the file's turn: for a file that will not be
    // converted, whose status is then what it would find at its turn.
    CountAsExisting,
};

// Decides where the target of `sourcePath` goes for a batch to `targetFormat`: beside the source
// or in the output folder (optionally mirroring the source's folders, created here), with the
// lower-case extension of the target format, and the existing-target option applied (auto
// rename name_1, name_2, ...; overwrite; skip) to existing files and to `givenOut`, the targets
// already given to earlier files of the same batch. Proves that a file can be created in the
// target's folder without touching any existing file. Nothing exists at an accepted path
// afterwards unless it is an existing target to be replaced under the overwrite option.
// `outputSubfolder`, when given with an output folder, is the folder under it (relative, '/'
// at the end or empty) that the target goes into instead of what CreateDirs says.
// `patternName`, when given, is the target's name made by the stored name pattern, relative to
// the output folder (or to the source's folder without one) and without extension; its folders
// are created in place of those of `outputSubfolder` and CreateDirs. A target
// skipped because it exists carries that target as its failedPath.
PreparedTarget PrepareTargetPath(const AppSettings& settings, const std::string& sourcePath,
                                 FormatCode targetFormat,
                                 const std::unordered_set<std::string_view>& givenOut = {},
                                 EarlierTargets earlier = EarlierTargets::PassOver,
                                 const BatchRules& rules = {},
                                 const std::optional<std::string>& outputSubfolder = {},
                                 const std::optional<std::string>& patternName = {});

// The source's folder as a relative path to recreate under the output folder, as CreateDirs
// does: "/home/u/Music/pop/test.ogg" gives "home/u/Music/pop/".
std::string MirroredFolder(const std::string& sourcePath);

// The file extension of a batch target (".ogg"), from the format table; empty for a format that
// is not a target, so that nothing is ever named as another format.
std::string_view TargetExtension(FormatCode targetFormat);

}  // namespace sonalto
