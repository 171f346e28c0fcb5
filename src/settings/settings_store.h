#pragma once

#include <QSettings>
#include <QVariant>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tags/tag_info.h"

namespace sonalto {

// Opens the settings store inside its "Options" group: the per-user file when `file` is
// empty, else the INI file at `file`. Only the one file is consulted, never the system-wide
// or organisation-wide fallbacks. Null when that file exists but is not a regular file (a FIFO
// or a device would block the read, or never end it): nothing is read from it or written to it.
std::unique_ptr<QSettings> OpenSettingsStore(const std::filesystem::path& file);

// The per-user store file, found without opening it.
std::filesystem::path UserStorePath();
// True when `file` is absent or a regular file (a link to one counts): a file a store may use.
bool UsableStoreFile(const std::filesystem::path& file);

// Typed reads of one stored value. A value of another type or size gives nothing, so the
// field it belongs to keeps what it had.
std::optional<int32_t> StoredInt32(const QVariant& value);
std::optional<std::string> StoredText(const QVariant& value);  // a folder within StoredFolderFits
std::optional<TagInfo> StoredTag(const QVariant& value);       // exactly kTagInfoSize bytes

}  // namespace sonalto
