/*
 * Turns command-line arguments and list files into the paths of single files, and words the
 * reasons for those that give none. GatherSources normalises each argument, searches folders and
 * sends anything else through the rule for dropped items, then works out the relative folder that
 * mirroring and name patterns use. ReadPathList supplies further arguments from a file or standard
 * input, so its result is meant to be gathered like typed ones.
 */
#include "cli/gather_sources.h"

#include <fstream>
#include <iostream>

#include "base/file_queries.h"
#include "base/path_text.h"
#include "codecs/decoders/ogg_content.h"
#include "filelist/folder_search.h"
#include "filelist/list_paths.h"

namespace sonalto::cli {
namespace {

// "a/b/" for "/root/a/b/" under "/root"; nothing when `folder` is not inside `root`.
std::optional<std::string> RelativeFolder(const std::string& folder, const std::string& root) {
    // The closing slash keeps a sibling with the same beginning out: "/music2/" does not start
    // with "/music/". A root of "/" is kept as it is.
    const std::string base = root.ends_with('/') ? root : root + "/";
    const std::string inside = folder.ends_with('/') ? folder : folder + "/";
    if (inside == base) return std::string();
    if (!inside.starts_with(base)) return std::nullopt;
    return inside.substr(base.size());
}

// The folder of `file` relative to the folder argument `root`: the real folder's path when it
// lies inside the real root (so a folder reached through a link inside the tree is named after
// itself), else the path as the walk found it.
std::string MirrorFolderOf(const std::string& file, const std::string& root) {
    const std::string folder = FolderOf(file);
    const auto realRoot = RealPathOf(root);
    const auto realFolder = RealPathOf(folder);
    if (realRoot && realFolder) {
        if (auto relative = RelativeFolder(*realFolder, *realRoot)) return *relative;
    }
    // Reached when a real path is not available or a link leads out of the tree. With root "/m"
    // and a link "/m/x" to "/other", the result is "x/". A folder outside the root gives the empty
    // string.
    return RelativeFolder(folder, root).value_or(std::string());
}

}  // namespace

std::optional<std::vector<std::string>> ReadPathList(const std::string& listFile, bool nulSeparated,
                                                     std::string& error) {
    const bool standardInput = listFile == "-";
    // A pipe is welcome here ("--files-from <(find ...)"): only a folder is refused up front.
    if (!standardInput && (IsFolder(listFile) || !FileExists(listFile))) {
        error = "'--files-from " + listFile + "': not a readable file";
        return std::nullopt;
    }
    std::ifstream file;
    if (!standardInput) file.open(listFile, std::ios::binary);
    std::istream& in = standardInput ? std::cin : file;
    if (!in) {
        error = "'--files-from " + listFile + "': cannot be read";
        return std::nullopt;
    }
    std::vector<std::string> paths;
    std::string path;
    while (std::getline(in, path, nulSeparated ? '\0' : '\n')) {
        // Drops the carriage return of a CRLF line end. In NUL mode it is kept, since it may
        // belong to the name.
        if (!nulSeparated && path.ends_with('\r')) path.pop_back();
        // Blank lines are passed over. Moving from `path` is fine because getline erases the
        // string before filling it again.
        if (!path.empty()) paths.push_back(std::move(path));
    }
    // Reaching the end sets only the eof and fail bits; the bad bit marks a real read error. A
    // last path without a terminator is still taken.
    if (in.bad()) {
        error = "'--files-from " + listFile + "': cannot be read";
        return std::nullopt;
    }
    return paths;
}

std::string UnusableReason(const std::string& path) {
    const auto status = StatusOf(path);
    if (!status) return "no such file or folder";
    return "not a supported audio file, a folder, or a shortcut to one";
}

std::string ProbeFailureReason(const std::string& path, const Reason& probeFailure) {
    const auto status = StatusOf(path);
    if (!status) return "no such file";
    if (status->folder) return "is a folder";
    const bool regular = status->regularFile;
    const std::optional<SourceKind> kind = SourceKindOfPath(path);
    if (!kind) return "not a supported audio file";
    // The content test applies only to the Ogg format, because the format check stands before it.
    const bool ownWords =
        kind->extension->probeExplains ||
        (kind->format->code == FORMAT_OGG && OggContentOf(path) != OggContent::Vorbis &&
         OggContentOf(path) != OggContent::NotOgg);
    if (regular && ownWords && !probeFailure.empty()) return EnglishText(probeFailure);
    if (!regular) return "not a regular file";
    return "not a readable " + std::string(kind->extension->kindName) + " file";
}

GatheredSources GatherSources(const std::vector<std::string>& arguments,
                              const std::optional<std::string>& outputFolder, bool mirror,
                              const std::optional<std::string>& relativeTo) {
    GatheredSources gathered;
    FolderSearchLimits limits;
    // Normalised in the same way as the roots, so the search can compare like with like. `limits`
    // is shared by all arguments, and the counts of left-out files add up in it.
    if (outputFolder) limits.skippedFolder = NormalListPath(*outputFolder);
    for (const std::string& argument : arguments) {
        const std::string root = NormalListPath(argument);
        std::vector<std::string> found;
        // An empty argument is not treated as a folder, whatever its normalised form is.
        const bool folder = !argument.empty() && IsFolder(root);
        const std::string mirrorRoot = relativeTo ? NormalListPath(*relativeTo) : root;
        if (folder) {
            SearchFolder(found, root, limits);
        } else {
            found = GatherDroppedItems({argument});
            // Only arguments that are not folders can end up here; a folder without audio files is
            // not unusable.
            if (found.empty()) gathered.unusable.push_back(argument);
        }
        for (std::string& path : found) {
            GatheredFile file{std::move(path), std::nullopt, {}};
            // Reads `file.path`, since `path` has been moved from on the line above.
            if (folder || relativeTo) file.relativeFolder = MirrorFolderOf(file.path, mirrorRoot);
            // Without --mirror this stays unset, which differs from the empty string that means
            // the output folder itself.
            if (mirror) file.outputSubfolder = file.relativeFolder;
            gathered.files.push_back(std::move(file));
        }
    }
    gathered.leftOut = std::move(limits.leftOut);
    return gathered;
}

}  // namespace sonalto::cli
