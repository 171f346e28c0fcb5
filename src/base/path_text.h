#pragma once

#include <string>
#include <string_view>

namespace sonalto {

// Path text on full POSIX paths: no file-system access. A file name is the text after the last
// '/'.

// The text after the last '/', or the whole path when there is none.
std::string FileNameOf(std::string_view path);
// The folder part of a path including its trailing '/', or "" when there is no '/'.
std::string FolderOf(std::string_view path);

// The extension of the last path component, from its last dot on ("" when it has none). When
// the path has no '/', the first character is not searched, so ".profile" has no extension.
// The result points into `path`.
std::string_view ExtensionOf(std::string_view path);
// The last path component without its extension.
std::string StemOf(std::string_view path);

// True when the path, or any of its components, is longer than the platform allows.
bool PathTooLong(std::string_view path);

}  // namespace sonalto
