/*
 * Splits a path at its last '/' and its last dot, and measures it against the platform's limits,
 * by text alone.
 */
#include "base/path_text.h"

#include <limits.h>

namespace sonalto {

std::string FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string_view ExtensionOf(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 1 : slash + 1;
    // Covers an empty path and one that ends in '/'; substr would throw for a start past the end.
    if (start >= path.size()) return {};
    const auto dot = path.substr(start).rfind('.');
    if (dot == std::string_view::npos) return {};
    return path.substr(start + dot);
}

std::string StemOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    // Looks for the extension in the bare name, so "a/.profile" keeps ".profile" as its stem.
    return name.substr(0, name.size() - ExtensionOf(name).size());
}

bool PathTooLong(std::string_view path) {
    // PATH_MAX counts the terminating null and NAME_MAX does not, hence >= here and > below.
    if (path.size() >= PATH_MAX) return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash - start > NAME_MAX) return true;
        start = slash + 1;
    }
    return false;
}

}  // namespace sonalto
