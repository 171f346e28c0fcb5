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
    ::close(fd);
    target_ = targetPath;
    path_ = pattern;
    return true;
}

bool TempTarget::Commit(const std::string& sourcePath, bool replaceExisting) {
    if (path_.empty()) return false;
    if (target_ == sourcePath || SameFile(target_, sourcePath)) return false;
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
    return true;
}

void TempTarget::Discard() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

bool TempTarget::Probe(const std::string& targetPath) {
    TempTarget probe;
    return probe.Create(targetPath);
}

}  // namespace sonalto
