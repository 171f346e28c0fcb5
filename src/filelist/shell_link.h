#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sonalto {

// The target texts a shell link (".lnk") file carries, UTF-8, each empty when absent.
struct ShellLinkTargets {
    std::string localPath;     // the link info's local base path followed by its common suffix
    std::string relativePath;  // relative to the link's own folder
    bool networkOnly = false;  // the link info names only a network share
};

// Parses a shell link per the published binary layout: header, target ID list (skipped), link
// info, string data. Nothing when the bytes are not a well-formed link; any input is safe.
std::optional<ShellLinkTargets> ParseShellLink(std::span<const uint8_t> bytes);

// The existing file or folder a shortcut points to, as an absolute normal path. A target given
// as an absolute path of this system is taken first; otherwise the relative path is resolved
// against the shortcut's folder (backslashes read as separators). Drive-letter and "\\server"
// paths cannot exist here and are not used. Nothing when no target exists.
std::optional<std::string> ResolveShortcut(const std::string& shortcutPath);

}  // namespace sonalto
