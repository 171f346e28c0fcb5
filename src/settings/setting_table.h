#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/app_settings.h"

namespace sonalto {

// What a stored value may hold, as the encoders and the options pages take it. Load keeps its
// corrections for a hand-edited store; text setters refuse anything outside these rules instead
// of correcting it, so the value in force is always the value given.
enum class ValueKind {
    Switch,       // 0 or 1
    Choice,       // one of `values`
    Range,        // `low` to `high`
    Folder,       // text within StoredFolderFits
    TagText,      // text of at most `high` bytes, no NUL
    TagRecord,    // the fixed tag record, stored whole and set part by part (`parts`)
    NamePattern,  // a target name pattern (tags/name_pattern.h), or empty
    Names,        // file names separated by spaces, "*.cue" for every name with that ending
};

// One part of the fixed tag record, set and listed as "ID3Tag.title".
struct TagPartRow {
    using Member = std::variant<int32_t TagInfo::*, std::array<char, 32> TagInfo::*,
                                std::array<char, 8> TagInfo::*>;
    const char* name;
    Member member;
    ValueKind kind;
    std::span<const int32_t> values;  // Choice
    int32_t low;
    int32_t high;  // Range: the highest value; TagText: the most bytes
    const char* meaning;
};

// One stored setting: everything the store, the command line's `--set` and `settings`, and the
// options pages know of it. A new setting is one row of kSettingTable (setting_table.cpp) and a
// field of AppSettings; its name goes into settings_keys.h.
struct SettingRow {
    using Member =
        std::variant<int32_t AppSettings::*, std::string AppSettings::*, TagInfo AppSettings::*>;
    const char* name;  // the stored name
    int group;         // AppSettings::kSaveFolder or AppSettings::kSaveOptions
    Member member;
    int32_t defaultValue;  // a number's default; tag records start as TagInfo{}
    ValueKind kind;
    std::span<const int32_t> values;          // Choice: in the order they are listed
    std::span<const char* const> valueNames;  // beside `values`, when the numbers are codes
    int32_t low;                              // Range, Switch
    int32_t high;
    const char* unit;  // "kbit/s", "bit/s", "Hz", "percent", ... or empty
    const char* meaning;
    std::span<const TagPartRow> parts;  // TagRecord
    const char* defaultText;            // a text's default
};

// Every stored setting in the order it is read, written and listed.
std::span<const SettingRow> SettingTable();

// The row stored under exactly `name`.
const SettingRow* FindSettingRow(std::string_view name);

// A stored text follows the one path rule of the whole program (PathTooLong: fewer than
// PATH_MAX bytes, no name longer than NAME_MAX); a longer stored value is not taken.
bool StoredFolderFits(std::string_view text);
// That rule in words, for refusals: "a path of at most 4095 bytes, 255 a name".
std::string StoredFolderLimit();

// Decimal 32-bit signed integer, the whole text or nothing.
std::optional<int32_t> ParseInt32(std::string_view text);

// Number of characters (code points) in UTF-8 text.
std::size_t Utf8CharCount(std::string_view text);

}  // namespace sonalto
