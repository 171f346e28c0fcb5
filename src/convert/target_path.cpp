#include "convert/target_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_queries.h"
#include "base/format_table.h"
#include "base/system_message.h"
#include "convert/temp_target.h"

namespace sonalto {

std::string MirroredFolder(const std::string& sourcePath) {
    std::string folder;
    for (char c : FolderOf(sourcePath)) {
        if (c == '/' && (folder.empty() || folder.back() == '/')) continue;
        folder += c;
    }
    return folder;
}

namespace {

// An existing target may be replaced only when it is a file the user may write.
// A symbolic link (dangling or not) is itself replaced, not what it leads to, and that takes only
// the folder's rights, which the probe has shown.
bool Replaceable(const std::string& target) {
    struct stat entry {};
    if (::lstat(target.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) return !IsFolder(target);
    return !IsFolder(target) && ::access(target.c_str(), W_OK) == 0;
}

PreparedTarget Refused(FileOutcome outcome, std::string path = {}) {
    return PreparedTarget{{}, FileResult{outcome, {}, std::move(path)}};
}

// The folder exists or is created; in a dry run, exists or could be created.
bool MakeFolder(const std::string& folder, bool dryRun) {
    return dryRun ? FolderCreatable(folder) : EnsureFolder(folder, true);
}

// The target's file could be created: probed with a file made and removed at once, or in a dry
// run judged by the rights on its folder (or the nearest folder that exists).
bool FileCreatable(const std::string& target, bool dryRun) {
    if (!dryRun) return TempTarget::Probe(target);
    const std::string folder = FolderOf(target);
    if (IsFolder(folder)) return ::access(folder.c_str(), W_OK | X_OK) == 0;
    return FolderCreatable(folder);
}

bool SourceNewer(const std::string& source, const std::string& target) {
    const auto sourceStatus = StatusOf(source);
    const auto targetStatus = StatusOf(target);
    return !sourceStatus || !targetStatus ||
           sourceStatus->modifiedNanos > targetStatus->modifiedNanos;
}

// The folder, with its trailing '/', that the target goes into; nothing when it cannot be made.
// A name pattern's folders go under the output folder, or beside the source without one, in
// place of the mirrored folders.
std::optional<std::string> TargetFolder(const AppSettings& settings, const std::string& source,
                                        const std::optional<std::string>& subfolder,
                                        const std::optional<std::string>& patternName, bool dryRun,
                                        std::string& failedFolder) {
    std::string base;
    if (settings.DestOutputFolderOpt != OUTPUT_SPECIFIED_FOLDER) {
        if (!patternName) return FolderOf(source);
        base = FolderOf(source);
    } else {
        const std::string& folder = settings.DestSpecifiedFolder;
        if (folder.empty() || !MakeFolder(folder, dryRun)) {
            failedFolder = folder;
            return std::nullopt;
        }
        base = folder.back() == '/' ? folder : folder + "/";
    }
    std::string below;
    if (patternName) {
        below = FolderOf(*patternName);
    } else if (subfolder) {
        below = *subfolder;
    } else if (settings.CreateDirs != 0) {
        below = MirroredFolder(source);
    }
    if (!below.empty()) {
        base += below;
        if (!MakeFolder(base, dryRun)) {
            failedFolder = base;
            return std::nullopt;
        }
    }
    return base;
}

}  // namespace

std::string_view TargetExtension(FormatCode targetFormat) {
    const FormatInfo* format = FindFormat(targetFormat);
    return format != nullptr && format->target ? format->targetExtension : std::string_view();
}

PreparedTarget PrepareTargetPath(const AppSettings& settings, const std::string& sourcePath,
                                 FormatCode targetFormat,
                                 const std::unordered_set<std::string_view>& givenOut,
                                 EarlierTargets earlier, const BatchRules& rules,
                                 const std::optional<std::string>& outputSubfolder,
                                 const std::optional<std::string>& patternName) {
    std::string failedFolder;
    const auto folder = TargetFolder(settings, sourcePath, outputSubfolder, patternName,
                                     rules.dryRun, failedFolder);
    if (!folder) return Refused(FileOutcome::FolderFailed, failedFolder);

    const std::string base =
        *folder + (patternName ? FileNameOf(*patternName) : StemOf(sourcePath));
    const std::string extension(TargetExtension(targetFormat));
    const auto taken = [&givenOut](const std::string& path) {
        return FileExists(path) || givenOut.count(path) != 0;
    };
    std::string target = base + extension;
    const bool takenInBatch = earlier == EarlierTargets::PassOver && givenOut.count(target) != 0;
    if (taken(target)) {
        if (!takenInBatch && settings.TargetExistsOpt == TARGET_EXISTS_OVERWRITE) {
            if (target == sourcePath || SameFile(target, sourcePath)) {
                return Refused(FileOutcome::TargetIsSource);
            }
            if (rules.replaceOnlyOlder && FileExists(target) && !SourceNewer(sourcePath, target)) {
                return Refused(FileOutcome::TargetExistsSkipped, target);
            }
        } else if (!takenInBatch && settings.TargetExistsOpt == TARGET_EXISTS_SKIP) {
            return Refused(FileOutcome::TargetExistsSkipped, target);
        } else {
            for (int n = 1; taken(target); ++n) {
                target = base + "_" + std::to_string(n) + extension;
                if (PathTooLong(target)) break;
            }
        }
    }

    const auto unwritable = [&target](Reason reason) {
        PreparedTarget refused = Refused(FileOutcome::FileFailed, target);
        refused.refusal->reason = std::move(reason);
        return refused;
    };
    if (PathTooLong(target)) return unwritable(Reason(ReasonCode::TargetPathTooLong));
    errno = 0;
    if (!FileCreatable(target, rules.dryRun)) {
        const int code = errno;
        return unwritable(Reason(ReasonCode::CannotCreateTarget,
                                 code == 0 ? std::string() : SystemMessage(code)));
    }
    if (FileExists(target) && !Replaceable(target)) {
        return unwritable(Reason(ReasonCode::TargetNotReplaceable));
    }
    return PreparedTarget{target, std::nullopt};
}

}  // namespace sonalto
