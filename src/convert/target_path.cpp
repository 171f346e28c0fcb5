#include "convert/target_path.h"

#include <unistd.h>

#include "convert/batch_status.h"
#include "base/file_queries.h"
#include "convert/temp_target.h"

namespace sonalto {

namespace {

// The source's folder as a relative path to recreate under the output folder:
// "/home/u/Music/pop/test.ogg" gives "home/u/Music/pop/".
std::string MirroredFolder(const std::string& sourcePath) {
    std::string folder;
    for (char c : FolderOf(sourcePath)) {
        if (c == '/' && (folder.empty() || folder.back() == '/')) continue;
        folder += c;
    }
    return folder;
}

// An existing target may be replaced only when it is a file the user may write.
bool Replaceable(const std::string& target) {
    return !IsFolder(target) && ::access(target.c_str(), W_OK) == 0;
}

}  // namespace

const char* TargetExtension(FormatCode targetFormat) {
    if (targetFormat == FORMAT_OGG) return ".ogg";
    if (targetFormat == FORMAT_MP3) return ".mp3";
    return ".wav";
}

int PrepareTargetPath(const AppSettings& settings, FileEntry& entry, FormatCode targetFormat,
                      std::string& status) {
    const std::string& source = entry.sourcePath;
    std::string base;
    if (settings.DestOutputFolderOpt != OUTPUT_SPECIFIED_FOLDER) {
        base = FolderOf(source);
    } else {
        const std::string& folder = settings.DestSpecifiedFolder;
        if (folder.empty() || !EnsureFolder(folder, true)) {
            status = FolderFailedStatus(folder);
            return 0;
        }
        base = folder.back() == '/' ? folder : folder + "/";
        if (settings.CreateDirs) {
            base += MirroredFolder(source);
            if (!EnsureFolder(base, true)) {
                status = FolderFailedStatus(base);
                return 0;
            }
        }
    }
    base += StemOf(source);

    const std::string extension = TargetExtension(targetFormat);
    std::string target = base + extension;
    if (FileExists(target)) {
        if (settings.TargetExistsOpt == TARGET_EXISTS_OVERWRITE) {
            if (target == source || SameFile(target, source)) {
                status = kTargetIsSourceStatus;
                return 0;
            }
        } else if (settings.TargetExistsOpt == TARGET_EXISTS_SKIP) {
            status = kTargetExistsSkippedStatus;
            return 0;
        } else {
            for (int n = 1; FileExists(target); ++n) {
                target = base + "_" + std::to_string(n) + extension;
                if (PathTooLong(target)) break;
            }
        }
    }

    const bool creatable = !PathTooLong(target) && TempTarget::Probe(target) &&
                           (!FileExists(target) || Replaceable(target));
    if (!creatable) {
        status = FileFailedStatus(target);
        return 0;
    }
    entry.targetPath = target;
    return 1;
}

}  // namespace sonalto
