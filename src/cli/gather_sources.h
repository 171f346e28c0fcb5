#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/reason.h"

namespace sonalto::cli {

struct GatheredFile {
    std::string path;
    // With --mirror: the folder under --out its target goes into (relative, '/' at the end, or
    // empty for --out itself).
    std::optional<std::string> outputSubfolder;
    // The folder the file was found in relative to its folder argument ('/' at the end), or
    // empty for a file argument: what --mirror recreates, and a name pattern's {folder}.
    std::string relativeFolder;
};

struct GatheredSources {
    std::vector<GatheredFile> files;
    // Files of other kinds the folder search passed over, by lower-case extension.
    std::map<std::string, std::size_t> leftOut;
    // Arguments that stand for no file and no folder.
    std::vector<std::string> unusable;
};

// The files each argument stands for, in order: a file as it is, a folder searched as the
// window's add-folder command does, without ever entering `outputFolder`. With `mirror`, each
// file gets the folder it was found in relative to its folder argument, named after the real
// folder when the walk reached it through a symbolic link to a folder inside the same argument;
// a file argument goes straight under the output folder.
// With `relativeTo`, every file's folder is taken relative to that folder instead of its
// argument, so a part of a tree named file by file mirrors as the whole tree would.
GatheredSources GatherSources(const std::vector<std::string>& arguments,
                              const std::optional<std::string>& outputFolder, bool mirror,
                              const std::optional<std::string>& relativeTo = {});

// The paths of a list file, one a line or each ended by a NUL byte; "-" reads standard input.
// Nothing, with `error` set, when it cannot be read.
std::optional<std::vector<std::string>> ReadPathList(const std::string& listFile, bool nulSeparated,
                                                     std::string& error);

// Why `path` gives no file, for a notice: "no such file or folder", ...
std::string UnusableReason(const std::string& path);

// Why a file could not be read as what its extension says, in a few words. For the sources read
// only (FLAC, Opus, Ogg audio, AIFF, Wave64) and an ".ogg" file that holds another codec than
// Vorbis, the probe's own reason (`probeFailure`) where it gave one: "Speex in Ogg is not
// supported", "not a FLAC file".
std::string ProbeFailureReason(const std::string& path, const Reason& probeFailure = {});

}  // namespace sonalto::cli
