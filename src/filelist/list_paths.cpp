/*
 * Judges paths by extension alone and rewrites them as text, so neither a file's existence nor a
 * symbolic link plays a part.
 */
#include "filelist/list_paths.h"

#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "base/file_queries.h"

namespace sonalto {
std::optional<SourceKind> SourceKindOfPath(std::string_view path) {
    return FindSourceKind(ExtensionOf(path));
}

bool IsShortcutPath(std::string_view path) {
    return EqualsIgnoringAsciiCase(ExtensionOf(path), ".lnk");
}

std::string NormalListPath(std::string_view path) {
    if (path.empty()) return {};
    std::filesystem::path p{std::string(path)};
    if (p.is_relative()) {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(p, error);
        // When the current folder cannot be determined, the path stays relative and is still
        // normalised below.
        if (!error) p = std::move(absolute);
    }
    std::string normal = p.lexically_normal().string();
    // "/music/" and "/music" name one folder.
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

}  // namespace sonalto
