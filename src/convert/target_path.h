#pragma once

#include <cstdint>
#include <string>

#include "filelist/file_entry.h"
#include "settings/app_settings.h"

namespace sonalto {

// Decides where the target of `entry` goes for a batch to `targetFormat`: beside the source or
// in the output folder (optionally mirroring the source's folders, created here), with the
// lower-case extension of the target format, and the existing-target option applied (auto
// rename name_1, name_2, ...; overwrite; skip). Proves that a file can be created in the
// target's folder without touching any existing file.
// Returns 1 and stores the path in entry.targetPath, or returns 0 with the reason in `status`
// (entry.targetPath is then left as it was). Nothing exists at the returned path afterwards
// unless it is an existing target to be replaced under the overwrite option.
int PrepareTargetPath(const AppSettings& settings, FileEntry& entry, FormatCode targetFormat,
                      std::string& status);

// ".ogg", ".mp3" or ".wav" for a batch target.
const char* TargetExtension(FormatCode targetFormat);

}  // namespace sonalto
