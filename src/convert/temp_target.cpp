#include "convert/temp_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>

#include "base/file_queries.h"

namespace sonalto {

namespace {

constexpr const char* kUniqueSuffix = ".XXXXXX";
constexpr std::size_t kUniqueSuffixLength = 7;
// A file unlocked but changed this recently may belong to a run that has only just created it
// and not yet taken its lock.
constexpr time_t kStaleAfterSeconds = 60;

// ".name.ext.XXXXXX" for one of the target extensions, as TempPattern makes them.
bool LooksLikeOurTemporaryName(const std::string& name) {
    if (name.size() < 1 + 4 + kUniqueSuffixLength || name[0] != '.') return false;
    const std::size_t suffix = name.size() - kUniqueSuffixLength;
    if (name[suffix] != '.') return false;
    for (std::size_t i = suffix + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    const std::string extension = name.substr(suffix - 4, 4);
    return extension == ".ogg" || extension == ".mp3" || extension == ".wav";
}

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
    // Held until the descriptor and its duplicates are closed; nobody else has the name yet.
    ::flock(fd, LOCK_EX | LOCK_NB);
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
    return Commit(sourcePath, replaceExisting ? Placing::Replace : Placing::KeepExisting);
}

bool TempTarget::Commit(const std::string& sourcePath, Placing placing) {
    placed_.clear();
    keptExisting_ = false;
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
    switch (PlaceFile(path_, target_, placing, sourcePath, placed_)) {
        case Placed::Done:
            break;
        case Placed::KeptExisting:
            keptExisting_ = true;
            errno = EEXIST;
            return false;
        case Placed::Failed:
            return false;
    }
    path_.clear();
    ::close(descriptor_);
    descriptor_ = -1;
    // The rename itself lasts only once the folder is on the disk; until then the success this
    // file reports would not survive a power cut. The complete file stays either way.
    const std::string folder = FolderOf(placed_);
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

int TempTarget::RemoveStale(const std::string& folder) {
    const std::string path = folder.empty() ? "." : folder;
    const int folderFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return 0;
    DIR* listing = ::fdopendir(folderFd);
    if (listing == nullptr) {
        ::close(folderFd);
        return 0;
    }
    int removed = 0;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!LooksLikeOurTemporaryName(name)) continue;
        const int fd = ::openat(folderFd, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // Held by nobody: the lock is ours until the file is gone, so no run can take it up.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            now - opened.st_mtime >= kStaleAfterSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(folderFd, name.c_str(), 0) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}

}  // namespace sonalto
