#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sonalto {

// Appends the folder and, depth first, all its subfolders, each before its own subfolders;
// siblings are sorted by name without regard to case (byte order breaks ties). Symbolic links to
// folders are followed, but a folder already collected (same device and inode) is never entered
// again. A folder that cannot be read contributes only itself.
void CollectFolders(std::vector<std::string>& folders, const std::string& folder);

// Appends the supported files of the folder and its subfolders: per folder the OGG files, then
// MP3, WAV, FLAC, Opus, OGA, AIFF and Wave64 (the format table's search groups), then the
// targets of its shortcuts
// (followed one level; a target that is not a supported audio file is skipped). Paths are
// absolute and normal.
void SearchFolder(std::vector<std::string>& paths, const std::string& folder);

// What a command-line search leaves out: a folder never entered, and a count of the files it
// passed over (not a supported audio file, nor a shortcut to one) by lower-case extension (empty
// for none).
struct FolderSearchLimits {
    std::string skippedFolder;  // with its subfolders; empty: none
    std::map<std::string, std::size_t> leftOut;
};

// SearchFolder, without entering `limits.skippedFolder` (by identity, whatever the spelling),
// counting the files left out into `limits.leftOut`.
void SearchFolder(std::vector<std::string>& paths, const std::string& folder,
                  FolderSearchLimits& limits);

// Longest chain of shortcuts followed for one dropped item; a longer one adds nothing.
inline constexpr int kMaxShortcutHops = 16;

// The paths to load for dropped items, in their order: a folder is searched, a supported file
// is taken, a shortcut is followed (again while its target is a shortcut, up to kMaxShortcutHops)
// and its target judged by the same extension rules; anything else adds nothing.
std::vector<std::string> GatherDroppedItems(const std::vector<std::string>& items);

}  // namespace sonalto
