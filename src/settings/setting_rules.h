#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/app_settings.h"

namespace sonalto {

// What a stored value may hold, as the encoders and the options pages take it. Load keeps its
// corrections for a hand-edited store; text setters refuse anything outside these rules instead
// of correcting it, so the value in force is always the value given.
enum class ValueKind {
    Switch,   // 0 or 1
    Choice,   // one of `choices`
    Range,    // `low` to `high`
    Folder,   // text within StoredFolderFits
    TagText,  // text of at most `high` bytes, no NUL
};

struct SettingRule {
    std::string name;  // the stored name, or record and part: "ID3Tag.title"
    ValueKind kind = ValueKind::Range;
    std::vector<int32_t> choices;
    std::vector<std::string> choiceNames;  // beside `choices`, when the numbers are codes
    int32_t low = 0;
    int32_t high = 0;
    std::string unit;  // "kbit/s", "bit/s", "Hz", "percent", or empty
    std::string meaning;
};

// Every value a text setter may set, in the store's order, the parts of the two tag records
// after their record's place.
std::span<const SettingRule> SettingRules();

// The rule of `name`, compared without regard to ASCII case.
const SettingRule* FindSettingRule(std::string_view name);

// Why `value` does not fit `rule`, naming the values it takes; nothing when it fits.
std::optional<std::string> RuleRefusal(const SettingRule& rule, int32_t value);

// The values `rule` takes, as text: "0 or 1", "one of 8, 16, ...", "10 to 3000", ...
std::string AllowedValuesText(const SettingRule& rule);

// The value of `rule`'s field in `settings`, as the text a setter would take back.
std::string ValueText(const AppSettings& settings, const SettingRule& rule);

}  // namespace sonalto
