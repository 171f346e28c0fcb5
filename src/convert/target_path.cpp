#include "convert/target_path.h"

#include <unistd.h>

#include "convert/batch_status.h"
#include "convert/path_helpers.h"
#include "convert/temp_target.h"

namespace sonalto {

namespace {

constexpr int32_t kSpecifiedFolder = 399;
constexpr int32_t kOverwrite = 22;
constexpr int32_t kSkip = 33;

// The source's file name without its extension.
std::string StemOf(const std::string& sourcePath) {
    const std::string name = FileNameOf(sourcePath);
    return name.substr(0, name.size() - ExtensionOf(name).size());
}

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

const char* TargetExtension(int32_t targetFormat) {
    if (targetFormat == FORMAT_OGG) return ".ogg";
    if (targetFormat == FORMAT_MP3) return ".mp3";
    return ".wav";
}

int PrepareTargetPath(const AppSettings& settings, FileEntry& entry, int32_t targetFormat,
                      std::string& status) {
    const std::string& source = entry.sourcePath;
    std::string base;
    if (settings.DestOutputFolderOpt != kSpecifiedFolder) {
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
        if (settings.TargetExistsOpt == kOverwrite) {
            if (target == source || SameFile(target, source)) {
                status = kTargetIsSourceStatus;
                return 0;
            }
        } else if (settings.TargetExistsOpt == kSkip) {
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
