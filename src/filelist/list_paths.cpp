/*
 * Classifies paths by extension and brings them to one absolute spelling, working on the text
 * without asking whether the file exists.
 */
#include "filelist/list_paths.h"

#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "base/file_queries.h"

namespace sonalto {
PathKind KindOfPath(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    if (EqualsIgnoringAsciiCase(extension, ".ogg")) return PathKind::Ogg;
    if (EqualsIgnoringAsciiCase(extension, ".mp3")) return PathKind::Mp3;
    if (EqualsIgnoringAsciiCase(extension, ".wav")) return PathKind::Wav;
    if (EqualsIgnoringAsciiCase(extension, ".flac")) return PathKind::Flac;
    if (EqualsIgnoringAsciiCase(extension, ".opus")) return PathKind::Opus;
    if (EqualsIgnoringAsciiCase(extension, ".oga")) return PathKind::Oga;
    if (EqualsIgnoringAsciiCase(extension, ".aif") || EqualsIgnoringAsciiCase(extension, ".aiff") ||
        EqualsIgnoringAsciiCase(extension, ".aifc")) {
        return PathKind::Aiff;
    }
    if (EqualsIgnoringAsciiCase(extension, ".w64")) return PathKind::W64;
    if (EqualsIgnoringAsciiCase(extension, ".lnk")) return PathKind::Shortcut;
    return PathKind::Other;
}

std::string NormalListPath(std::string_view path) {
    if (path.empty()) return {};
    std::filesystem::path p{std::string(path)};
    if (p.is_relative()) {
        // With an error code, absolute() reports a failure instead of throwing, and the path then
        // stays relative.
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(p, error);
        if (!error) p = std::move(absolute);
    }
    // Works on the text alone: "/music/links/../a.ogg" becomes "/music/a.ogg", even if "links" is
    // a symbolic link to a folder elsewhere. The size test below keeps the root "/" from becoming
    // empty.
    std::string normal = p.lexically_normal().string();
    // "/music/" and "/music" name one folder.
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

}  // namespace sonalto
