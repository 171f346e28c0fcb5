#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/app_settings.h"

namespace sonalto {

// One stored value: its name, the field it fills and the save group it belongs to.
struct StoredField {
    using Member =
        std::variant<int32_t AppSettings::*, std::string AppSettings::*, TagInfo AppSettings::*>;
    const char* name;
    Member member;
    int saveMask;  // AppSettings::kSaveFolder or AppSettings::kSaveOptions
};

// Every stored value in the order it is read and written.
std::span<const StoredField> StoredFields();

const StoredField* FindStoredField(std::string_view name);

// A stored folder follows the one path rule of the whole program (PathTooLong: fewer than
// PATH_MAX bytes, no name longer than NAME_MAX); a longer stored value is not taken.
bool StoredFolderFits(std::string_view text);
// That rule in words, for refusals: "a path of at most 4095 bytes, 255 a name".
std::string StoredFolderLimit();

// Decimal 32-bit signed integer, the whole text or nothing.
std::optional<int32_t> ParseInt32(std::string_view text);

// Number of characters (code points) in UTF-8 text.
std::size_t Utf8CharCount(std::string_view text);

}  // namespace sonalto
