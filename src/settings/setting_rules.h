#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/app_settings.h"
#include "settings/setting_table.h"

namespace sonalto {

// One value a text setter may set: a row of the setting table, or one part of a tag record
// ("ID3Tag.title"). Built from the table, never written by hand.
struct SettingRule {
    std::string name;  // the stored name, or record and part: "ID3Tag.title"
    ValueKind kind = ValueKind::Range;
    std::span<const int32_t> choices;
    std::span<const char* const> choiceNames;  // beside `choices`, when the numbers are codes
    int32_t low = 0;
    int32_t high = 0;
    std::string unit;
    std::string meaning;
    const SettingRow* row = nullptr;
    const TagPartRow* part = nullptr;  // a part of the tag record `row`
};

// Every value a text setter may set, in the store's order, the parts of the two tag records
// in their record's place.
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
