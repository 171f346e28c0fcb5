/*
 * Answers questions about paths and creates folders, without throwing an error of its own.
 * StatusOf makes the one stat call behind the folder, regular-file, size and same-file answers, so
 * these follow links to their end. FileExists uses lstat and sees the link itself, and
 * CreateFolderPath relies on that difference to stop at a dangling link. Folders are made from the
 * top of the path down, since mkdir adds one level at a time.
 */
#include "base/file_queries.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace sonalto {

namespace {

bool MakeFolder(const std::string& path) {
    // EEXIST is fine when a folder is there: another process may have made it since the caller
    // looked.
    return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(path));
}

}  // namespace

std::optional<FileStatus> StatusOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileStatus status;
    status.folder = S_ISDIR(info.st_mode);
    status.regularFile = S_ISREG(info.st_mode);
    status.size = static_cast<uint64_t>(info.st_size);
    status.device = static_cast<uint64_t>(info.st_dev);
    status.inode = static_cast<uint64_t>(info.st_ino);
    status.modifiedNanos =
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return status;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    const auto status = StatusOf(path);
    return status && status->folder;
}

bool IsRegularFile(const std::string& path) {
    const auto status = StatusOf(path);
    return status && status->regularFile;
}

bool FolderCreatable(const std::string& path) {
    std::string existing = path;
    while (!existing.empty() && !FileExists(existing)) {
        // The search starts one character before the end, so a trailing '/' is not found again:
        // "a/b/c" gives "a/b/", then "a/", then nothing, which stands for the current folder.
        const std::size_t slash = existing.find_last_of('/', existing.size() - 2);
        existing = slash == std::string::npos ? std::string() : existing.substr(0, slash + 1);
    }
    if (existing.empty()) existing = ".";
    if (!IsFolder(existing)) return false;
    return existing == path || existing == path + "/" || ::access(existing.c_str(), W_OK) == 0;
}

std::optional<std::string> RealPathOf(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it must be released with
    // free.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

bool EnsureFolder(const std::string& path, bool create) {
    if (IsFolder(path)) return true;
    return create && CreateFolderPath(path);
}

bool CreateFolderPath(const std::string& path) {
    // The length is checked before the first mkdir, so an overlong path leaves no half-built chain
    // behind.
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
    // With a trailing '/' the loop has already handled the whole path: for "a/b/" it took "a" and
    // "a/b".
    if (path.back() == '/') return true;
    if (IsFolder(path)) return true;
    return !FileExists(path) && MakeFolder(path);
}

bool FileSize64(const std::string& path, uint32_t& low, uint32_t& high) {
    const auto status = StatusOf(path);
    if (!status) return false;
    // A file of 5368709120 bytes gives low 1073741824 and high 1.
    low = static_cast<uint32_t>(status->size);
    high = static_cast<uint32_t>(status->size >> 32);
    return true;
}

bool FileSize32(const std::string& path, uint32_t& size) {
    uint32_t high = 0;
    return FileSize64(path, size, high);
}

bool SameFile(const std::string& a, const std::string& b) {
    const auto first = StatusOf(a);
    const auto second = StatusOf(b);
    return first && second && first->device == second->device && first->inode == second->inode;
}

}  // namespace sonalto
