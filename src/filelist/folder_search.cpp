#include "filelist/folder_search.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "base/ascii_case.h"
#include "base/file_queries.h"
#include "base/path_text.h"
#include "filelist/list_paths.h"
#include "filelist/shell_link.h"

namespace sonalto {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

struct FolderListing {
    std::vector<std::string> files;    // names of entries that are not folders
    std::vector<std::string> folders;  // names of subfolders (links to folders included)
};

// Name order without regard to ASCII case; byte order breaks ties so the order is total.
bool NameBefore(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string Child(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The folder's entries, sorted by name; empty when it cannot be read.
FolderListing ListFolder(const std::string& folder) {
    FolderListing listing;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return listing;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        // Symbolic links are followed: a link to a folder is a folder, a broken link a file that
        // will fail to load.
        const bool isFolder = IsFolder(Child(folder, name));
        (isFolder ? listing.folders : listing.files).push_back(name);
    }
    std::sort(listing.files.begin(), listing.files.end(), NameBefore);
    std::sort(listing.folders.begin(), listing.folders.end(), NameBefore);
    return listing;
}

// Depth first, each folder before its own subfolders, with the listing read on the way.
// A folder named by `skipped` is never entered.
std::vector<std::pair<std::string, FolderListing>> WalkFolders(const std::string& folder,
                                                               const std::string& skipped = {}) {
    std::vector<std::pair<std::string, FolderListing>> walked;
    std::set<std::pair<uint64_t, uint64_t>> visited;
    if (const auto status = StatusOf(skipped)) visited.emplace(status->device, status->inode);
    // An explicit stack instead of recursion: a deep tree cannot exhaust the call stack.
    std::vector<std::string> pending{NormalListPath(folder)};
    while (!pending.empty()) {
        std::string current = std::move(pending.back());
        pending.pop_back();
        const auto status = StatusOf(current);
        if (status && !visited.emplace(status->device, status->inode).second) {
            continue;  // reached again through a link: its contents are already walked
        }
        FolderListing listing = ListFolder(current);
        for (auto it = listing.folders.rbegin(); it != listing.folders.rend(); ++it)
            pending.push_back(Child(current, *it));
        walked.emplace_back(std::move(current), std::move(listing));
    }
    return walked;
}

// ".flac" for "a.FLAC"; empty for a name without an extension.
std::string ExtensionKey(const std::string& name) {
    std::string extension(ExtensionOf(name));
    for (char& c : extension) c = AsciiLower(c);
    return extension;
}

}  // namespace

void CollectFolders(std::vector<std::string>& folders, const std::string& folder) {
    for (auto& [path, listing] : WalkFolders(folder)) folders.push_back(std::move(path));
}

void SearchFolder(std::vector<std::string>& paths, const std::string& folder) {
    FolderSearchLimits none;
    SearchFolder(paths, folder, none);
}

void SearchFolder(std::vector<std::string>& paths, const std::string& folder,
                  FolderSearchLimits& limits) {
    for (const auto& [current, listing] : WalkFolders(folder, limits.skippedFolder)) {
        // The format table's search groups in turn, each group's files in name order.
        std::vector<int> groups;
        groups.reserve(listing.files.size());
        for (const std::string& name : listing.files) {
            const std::optional<SourceKind> kind = SourceKindOfPath(name);
            groups.push_back(kind ? kind->extension->searchGroup : -1);
        }
        for (int wanted = 0; wanted <= LastSearchGroup(); ++wanted) {
            for (std::size_t i = 0; i < listing.files.size(); ++i) {
                if (groups[i] == wanted) paths.push_back(Child(current, listing.files[i]));
            }
        }
        for (const std::string& name : listing.files) {
            if (!IsShortcutPath(name)) continue;
            // One level only: a shortcut to a shortcut or to a folder adds nothing here.
            std::optional<std::string> target = ResolveShortcut(Child(current, name));
            if (target && IsSupportedAudioPath(*target)) {
                paths.push_back(std::move(*target));
            } else {
                ++limits.leftOut[ExtensionKey(name)];
            }
        }
        for (const std::string& name : listing.files) {
            if (!IsSupportedAudioPath(name) && !IsShortcutPath(name)) {
                ++limits.leftOut[ExtensionKey(name)];
            }
        }
    }
}

std::vector<std::string> GatherDroppedItems(const std::vector<std::string>& items) {
    std::vector<std::string> paths;
    for (const std::string& item : items) {
        if (item.empty()) continue;
        std::string path = NormalListPath(item);
        if (IsFolder(path)) {
            SearchFolder(paths, path);
            continue;
        }
        // A chain of shortcuts, possibly leading back to itself, ends after a bounded number of
        // hops.
        for (int hops = 0; hops <= kMaxShortcutHops; ++hops) {
            if (IsSupportedAudioPath(path)) {
                paths.push_back(std::move(path));
                break;
            }
            if (!IsShortcutPath(path) || hops == kMaxShortcutHops) break;
            std::optional<std::string> target = ResolveShortcut(path);
            if (!target) break;
            path = std::move(*target);
        }
    }
    return paths;
}

}  // namespace sonalto
