#include "convert/temp_target.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "base/file_queries.h"

namespace sonalto {

namespace {

constexpr const char* kUniqueSuffix = ".XXXXXX";
constexpr std::size_t kUniqueSuffixLength = 7;

// The process's file-creation mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

// ".name.ext.XXXXXX" in the target's folder, the name cut so that the whole stays within a
// file name's limit.
std::string TempPattern(const std::string& targetPath) {
    std::string name = FileNameOf(targetPath);
    const std::size_t room = NAME_MAX - 1 - kUniqueSuffixLength;
    if (name.size() > room) name.resize(room);
    return FolderOf(targetPath) + "." + name + kUniqueSuffix;
}

// Waits until what was written to the open file is on the disk.
bool FlushToDisk(int fd) {
    int result = ::fsync(fd);
    while (result != 0 && errno == EINTR) result = ::fsync(fd);
    return result == 0;
}

// The same for the names in a folder: the rename that put a file there.
bool FlushFolderToDisk(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) return false;
    const bool flushed = FlushToDisk(fd);
    ::close(fd);
    return flushed;
}

}  // namespace

TempTarget::~TempTarget() {
    Discard();
}

bool TempTarget::Create(const std::string& targetPath) {
    Discard();
    if (PathTooLong(targetPath)) return false;
    std::string pattern = TempPattern(targetPath);
    if (PathTooLong(pattern)) return false;
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0666 & ~CurrentUmask());
    target_ = targetPath;
    path_ = pattern;
    descriptor_ = fd;
    return true;
}

int TempTarget::DuplicateDescriptor() const {
    if (descriptor_ < 0) {
        errno = EBADF;
        return -1;
    }
    return ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
}

bool TempTarget::StillOurs() const {
    struct stat opened {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &opened) == 0 &&
           ::lstat(path_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool TempTarget::Commit(const std::string& sourcePath, bool replaceExisting) {
    if (path_.empty()) return false;
    if (target_ == sourcePath || SameFile(target_, sourcePath)) return false;
    // The data reaches the disk before the name does, so that after a power cut the target path
    // holds either its old file or the whole new one, never an empty or partial file. A write
    // the file system could not complete (a full disk, an I/O error) shows up here, too.
    if (!FlushToDisk(descriptor_)) return false;
    // A name swapped for another file or a link since Create is not ours to move.
    if (!StillOurs()) {
        errno = EEXIST;
        return false;
    }
    int result = 0;
    if (replaceExisting) {
        result = ::rename(path_.c_str(), target_.c_str());
    } else {
        result = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        // File systems without the no-replace flag: check, then move.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS) && !FileExists(target_)) {
            result = ::rename(path_.c_str(), target_.c_str());
        }
    }
    if (result != 0) return false;
    path_.clear();
    ::close(descriptor_);
    descriptor_ = -1;
    // The rename itself lasts only once the folder is on the disk; until then the success this
    // file reports would not survive a power cut. The complete file stays either way.
    const std::string folder = FolderOf(target_);
    return FlushFolderToDisk(folder.empty() ? "." : folder);
}

void TempTarget::Discard() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

bool TempTarget::Probe(const std::string& targetPath) {
    TempTarget probe;
    return probe.Create(targetPath);
}

}  // namespace sonalto
