#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sonalto {

// Small file-system queries and folder creation on full POSIX paths. None of them throws.

// The text after the last '/', or the whole path when there is none.
std::string FileNameOf(const std::string& path);
// The folder part of a path including its trailing '/', or "" when there is no '/'.
std::string FolderOf(const std::string& path);
// True when the path names anything that exists (file, folder, other); symbolic links are
// followed, and a dangling link counts as existing so that it is never written through.
bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);
// True when the path is an existing folder; otherwise CreateFolderPath when `create` is set.
bool EnsureFolder(const std::string& path, bool create);
// Creates every missing folder along the path. False when a component exists as a non-folder,
// a folder cannot be created, or the path is longer than the platform allows.
bool CreateFolderPath(const std::string& path);

// The file's size split into its low and high 32 bits; false when it cannot be read.
bool FileSize64(const std::string& path, uint32_t& low, uint32_t& high);
// The low 32 bits of the file's size.
bool FileSize32(const std::string& path, uint32_t& size);

// The extension of the last path component, from its last dot on ("" when it has none). When
// the path has no '/', the first character is not searched, so ".profile" has no extension.
// The result points into `path`.
std::string_view ExtensionOf(std::string_view path);

// True when both paths name the same existing file by file-system identity (device and inode),
// whatever their spelling.
bool SameFile(const std::string& a, const std::string& b);

// True when the path, or any of its components, is longer than the platform allows.
bool PathTooLong(const std::string& path);

}  // namespace sonalto
