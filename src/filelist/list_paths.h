#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/format_table.h"

namespace sonalto {

// What a path's extension makes of it when files are gathered for the list: a source of a
// format of the format table (`base/format_table.h`), a shortcut (".lnk"), or nothing the list
// takes. Extensions compare without regard to ASCII case, as ExtensionOf finds them.
std::optional<SourceKind> SourceKindOfPath(std::string_view path);
bool IsShortcutPath(std::string_view path);
inline bool IsSupportedAudioPath(std::string_view path) {
    return SourceKindOfPath(path).has_value();
}

// The absolute, lexically normal form (no "//", "/./", "x/.."), so one file reached two ways is
// one path. Empty input stays empty.
std::string NormalListPath(std::string_view path);

}  // namespace sonalto
