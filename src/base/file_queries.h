#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/path_text.h"

namespace sonalto {

// Small file-system queries and folder creation on full POSIX paths. None of them throws.

// What the file system says of a path, symbolic links followed.
struct FileStatus {
    bool folder = false;
    bool regularFile = false;
    uint64_t size = 0;
    // The file's identity: two paths with equal device and inode name the same file.
    uint64_t device = 0;
    uint64_t inode = 0;
    // Last modification, in nanoseconds since the epoch.
    int64_t modifiedNanos = 0;
};
// Nothing when the path (or the end of its chain of links) does not exist or cannot be read.
std::optional<FileStatus> StatusOf(const std::string& path);

// True when the path names anything that exists (file, folder, other); symbolic links are
// followed, and a dangling link counts as existing so that it is never written through.
bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);
// Only regular files are opened as audio: a FIFO or a device would block or never end.
bool IsRegularFile(const std::string& path);
// True when the path is an existing folder; otherwise CreateFolderPath when `create` is set.
bool EnsureFolder(const std::string& path, bool create);
// Creates every missing folder along the path. False when a component exists as a non-folder,
// a folder cannot be created, or the path is longer than the platform allows.
bool CreateFolderPath(const std::string& path);

// True when `path` is a folder, or could be created as one by CreateFolderPath: its nearest
// existing ancestor is a folder the user may write into. Creates nothing.
bool FolderCreatable(const std::string& path);

// The path with every symbolic link, "." and ".." resolved; nothing when it does not exist.
std::optional<std::string> RealPathOf(const std::string& path);

// The file's size split into its low and high 32 bits; false when it cannot be read.
bool FileSize64(const std::string& path, uint32_t& low, uint32_t& high);
// The low 32 bits of the file's size.
bool FileSize32(const std::string& path, uint32_t& size);

// True when both paths name the same existing file by file-system identity (device and inode),
// whatever their spelling.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace sonalto
