#pragma once

#include <optional>
#include <string>

#include "filelist/file_entry.h"

namespace sonalto {

// Opens a regular file with the decoder its extension names (".ogg", ".mp3", ".wav", any case)
// and reads its properties; the decoder is closed before returning. Nothing when the extension
// is none of these, the path is not a readable regular file, or the decoder refuses it.
// sourcePath is the path as given; targetPath stays empty.
std::optional<FileEntry> ProbeAudioFile(const std::string& path);

}  // namespace sonalto
