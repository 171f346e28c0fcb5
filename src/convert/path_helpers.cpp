/*
 * Answers questions about paths in two ways: by splitting the text at '/' and '.', or by asking
 * the file system. Most queries go through StatPath, which follows symbolic links, while
 * FileExists looks at the link itself. Folder creation uses both, so it can tell a missing
 * component from one that is taken by something else.
 */
#include "convert/path_helpers.h"

#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

namespace sonalto {

namespace {

bool StatPath(const std::string& path, struct stat& info) {
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// EEXIST still counts as success when a folder is there, so a folder that another thread or
// process creates between the caller's check and mkdir does no harm.
bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(path));
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow a link, so a link whose target is missing is still reported as
    // existing.
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool EnsureFolder(const std::string& path, bool create) {
    if (IsFolder(path)) return true;
    return create && CreateFolderPath(path);
}

bool CreateFolderPath(const std::string& path) {
    if (path.empty() || PathTooLong(path)) return false;
    // Every prefix that ends before a '/' must be a folder; an empty prefix is the root (or a
    // doubled '/') and needs nothing.
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (prefix.empty() || prefix.back() == '/') continue;
        if (IsFolder(prefix)) continue;
        if (FileExists(prefix) || !MakeFolder(prefix)) return false;
    }
    if (path.back() == '/') return true;
    if (IsFolder(path)) return true;
    return !FileExists(path) && MakeFolder(path);
}

bool FileSize64(const std::string& path, uint32_t& low, uint32_t& high) {
    struct stat info {};
    if (!StatPath(path, info)) return false;
    const auto size = static_cast<uint64_t>(info.st_size);
    low = static_cast<uint32_t>(size);
    high = static_cast<uint32_t>(size >> 32);
    return true;
}

bool FileSize32(const std::string& path, uint32_t& size) {
    uint32_t high = 0;
    return FileSize64(path, size, high);
}

std::string_view ExtensionOf(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 1 : slash + 1;
    if (start >= path.size()) return {};
    // Searching only the last component keeps dots in folder names out: "/a.b/song.mp3" has start
    // 5 and the dot 4 further on, giving ".mp3". "/x/.profile" gives ".profile", because the first
    // character is skipped only without a '/'.
    const auto dot = path.substr(start).rfind('.');
    if (dot == std::string_view::npos) return {};
    return path.substr(start + dot);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return StatPath(a, first) && StatPath(b, second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool PathTooLong(const std::string& path) {
    // PATH_MAX includes the terminating null, so a path of exactly that many characters is already
    // too long. NAME_MAX does not include it, hence the plain '>' for components below.
    if (path.size() >= PATH_MAX) return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash - start > NAME_MAX) return true;
        start = slash + 1;
    }
    return false;
}

}  // namespace sonalto
