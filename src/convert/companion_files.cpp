/*
 * Copies the listed files of one folder into another, one at a time, and reports an outcome for
 * each. ListedFiles picks the names, CopyOne settles the target name by comparing bytes with
 * whatever is already there, and only then fills a TempTarget and commits it. A failure ends that
 * file alone; the next one is still tried.
 */
#include "convert/companion_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sstream>

#include "base/ascii_case.h"
#include "base/file_queries.h"
#include "base/path_text.h"
#include "base/system_message.h"
#include "convert/temp_target.h"

namespace sonalto {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Owns the descriptor; -1, as a failed open gives, leaves nothing to close.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// A leading '*' needs at least one character in its place: "*.cue" takes "Disc.CUE" but not a file
// called just ".cue". A '*' anywhere else is compared literally.
bool NameListed(std::string_view name, const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        if (pattern.starts_with("*")) {
            const std::string_view tail = std::string_view(pattern).substr(1);
            if (name.size() > tail.size() &&
                EqualsIgnoringAsciiCase(name.substr(name.size() - tail.size()), tail)) {
                return true;
            }
        } else if (EqualsIgnoringAsciiCase(name, pattern)) {
            return true;
        }
    }
    return false;
}

// The listed regular files of a folder, sorted by name so the outcomes come in a fixed order.
std::vector<std::string> ListedFiles(const std::string& folder, const std::string& names) {
    std::vector<std::string> patterns;
    std::istringstream words(names);
    for (std::string word; words >> word;) patterns.push_back(word);
    std::vector<std::string> found;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    // A folder that cannot be opened gives the same empty list as one without matches, so no
    // outcome is reported for it.
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (NameListed(name, patterns) && IsRegularFile(folder + name)) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// False also when either file cannot be examined or read, so the caller treats doubt as a
// different file and does not report it as already copied.
bool SameBytes(const std::string& a, const std::string& b) {
    const auto statusA = StatusOf(a);
    const auto statusB = StatusOf(b);
    if (!statusA || !statusB || statusA->size != statusB->size) return false;
    FdCloser fileA{::open(a.c_str(), O_RDONLY | O_CLOEXEC)};
    FdCloser fileB{::open(b.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fileA.fd < 0 || fileB.fd < 0) return false;
    std::vector<char> bufferA(1 << 16), bufferB(1 << 16);
    while (true) {
        const ssize_t readA = ::read(fileA.fd, bufferA.data(), bufferA.size());
        if (readA < 0) return false;
        if (readA == 0) return true;
        ssize_t readB = 0;
        // A read may return fewer bytes than asked, so the second file is read until it matches
        // the first's count; otherwise equal files could be compared over different ranges.
        while (readB < readA) {
            const ssize_t n = ::read(fileB.fd, bufferB.data() + readB, readA - readB);
            if (n <= 0) return false;
            readB += n;
        }
        if (!std::equal(bufferA.begin(), bufferA.begin() + readA, bufferB.begin())) return false;
    }
}

// The bytes of `source` into `temp`'s file; false with errno set.
bool CopyBytes(const std::string& source, TempTarget& temp) {
    FdCloser in{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
    // This descriptor closes on return, before CopyOne commits `temp`.
    FdCloser out{temp.DuplicateDescriptor()};
    if (in.fd < 0 || out.fd < 0) return false;
    std::vector<char> buffer(1 << 16);
    while (true) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            // A write may take only part of the buffer; the loop then resumes at `done`.
            const ssize_t n = ::write(out.fd, buffer.data() + done, got - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += n;
        }
    }
}

std::string RenamedName(const std::string& folder, const std::string& name, int number) {
    const std::string_view extension = ExtensionOf(name);
    return folder + StemOf(name) + "_" + std::to_string(number) + std::string(extension);
}

CompanionCopy CopyOne(const std::string& source, const std::string& targetFolder,
                      const std::string& name, CompanionExists exists, bool dryRun) {
    CompanionCopy copy{source, targetFolder + name, CompanionCopy::Outcome::Copied, {}};
    const auto fail = [&copy](const std::string& what) {
        copy.outcome = CompanionCopy::Outcome::Failed;
        copy.reason = what + (errno != 0 ? ": " + SystemMessage(errno) : std::string());
        return copy;
    };
    // Renamed copies of the same picture from earlier runs count as the same file too.
    for (int number = 0; FileExists(copy.target); ++number) {
        // Tested before `exists`, so an identical file is left alone even under Overwrite.
        if (SameBytes(source, copy.target)) {
            copy.outcome = CompanionCopy::Outcome::Same;
            return copy;
        }
        if (exists == CompanionExists::Skip) {
            copy.outcome = CompanionCopy::Outcome::Kept;
            return copy;
        }
        if (exists == CompanionExists::Overwrite) break;
        // Built from the original name each time: cover.jpg, then cover_1.jpg, then cover_2.jpg,
        // not cover_1_2.jpg.
        copy.target = RenamedName(targetFolder, name, number + 1);
    }
    // The name is settled by now, so a dry run reports the free name that Rename arrived at.
    if (dryRun) return copy;
    // The checks above may have left an old error behind, which `fail` would append to its
    // message.
    errno = 0;
    TempTarget temp;
    if (!temp.Create(copy.target)) return fail("cannot create the copy");
    if (!CopyBytes(source, temp)) return fail("cannot copy");
    if (!temp.Commit(source, exists == CompanionExists::Overwrite)) {
        return fail("cannot put the copy in place");
    }
    return copy;
}

}  // namespace

std::vector<CompanionCopy> CopyCompanions(const std::string& sourceFolder,
                                          const std::string& targetFolder, const std::string& names,
                                          CompanionExists exists, bool dryRun) {
    std::vector<CompanionCopy> copies;
    // Paths that differ as text may still lead to the same folder, and there each file would only
    // meet itself.
    if (sourceFolder == targetFolder || SameFile(sourceFolder, targetFolder)) return copies;
    for (const std::string& name : ListedFiles(sourceFolder, names)) {
        copies.push_back(CopyOne(sourceFolder + name, targetFolder, name, exists, dryRun));
    }
    return copies;
}

}  // namespace sonalto
