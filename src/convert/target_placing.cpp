#include "convert/target_placing.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/file_queries.h"
#include "base/path_text.h"

namespace sonalto {

namespace {

// Moves `from` onto `to` unless `to` exists, in one step; EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace flag: a hard link fails on an existing name just the
    // same, and the temporary name then goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP) return false;
    // Neither (some network and FAT file systems): check, then move.
    if (FileExists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string NumberedTarget(const std::string& target, int n, const std::string& sourcePath) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = target.rfind('.');
    const std::size_t stemEnd = dot != std::string::npos && dot > nameStart ? dot : target.size();
    std::string stem = target.substr(nameStart, stemEnd - nameStart);
    // A name the policy already numbered ("x_2" for the source x) counts from the source's.
    std::string sourceStem = FileNameOf(sourcePath);
    if (const std::size_t sourceDot = sourceStem.rfind('.'); sourceDot != std::string::npos) {
        sourceStem.resize(sourceDot);
    }
    if (stem.size() > sourceStem.size() + 1 &&
        stem.compare(0, sourceStem.size(), sourceStem) == 0 && stem[sourceStem.size()] == '_' &&
        stem.find_first_not_of("0123456789", sourceStem.size() + 1) == std::string::npos) {
        stem = sourceStem;
    }
    return target.substr(0, nameStart) + stem + "_" + std::to_string(n) + target.substr(stemEnd);
}

Placed PlaceFile(const std::string& from, const std::string& target, Placing placing,
                 const std::string& sourcePath, std::string& placedPath) {
    placedPath.clear();
    if (placing == Placing::Replace) {
        if (::rename(from.c_str(), target.c_str()) != 0) return Placed::Failed;
        placedPath = target;
        return Placed::Done;
    }
    if (RenameNoReplace(from, target)) {
        placedPath = target;
        return Placed::Done;
    }
    if (errno != EEXIST) return Placed::Failed;
    if (placing == Placing::KeepExisting) return Placed::KeptExisting;
    for (int n = 1; n < INT_MAX; ++n) {
        const std::string candidate = NumberedTarget(target, n, sourcePath);
        if (RenameNoReplace(from, candidate)) {
            placedPath = candidate;
            return Placed::Done;
        }
        if (errno != EEXIST) return Placed::Failed;
    }
    errno = EEXIST;
    return Placed::Failed;
}

}  // namespace sonalto
