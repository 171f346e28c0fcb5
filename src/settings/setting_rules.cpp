#include "settings/setting_rules.h"

#include <algorithm>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/ascii_case.h"
#include "settings/settings_keys.h"

namespace sonalto {
namespace {

std::vector<SettingRule> MakeRules() {
    std::vector<SettingRule> rules;
    for (const SettingRow& row : SettingTable()) {
        if (row.kind != ValueKind::TagRecord) {
            rules.push_back(SettingRule{row.name, row.kind, row.values, row.valueNames, row.low,
                                        row.high, row.unit, row.meaning, &row, nullptr});
            continue;
        }
        for (const TagPartRow& part : row.parts) {
            rules.push_back(
                SettingRule{std::string(row.name) + settings_keys::kTagPartSeparator + part.name,
                            part.kind,
                            part.values,
                            {},
                            part.low,
                            part.high,
                            "",
                            part.meaning,
                            &row,
                            &part});
        }
    }
    return rules;
}

std::string JoinNumbers(const SettingRule& rule) {
    std::string text;
    for (std::size_t i = 0; i < rule.choices.size(); ++i) {
        if (i > 0) text += i + 1 == rule.choices.size() ? " or " : ", ";
        text += std::to_string(rule.choices[i]);
        if (i < rule.choiceNames.size()) text += std::string(" (") + rule.choiceNames[i] + ")";
    }
    return text;
}

std::string PartText(const TagInfo& tag, const TagPartRow& part) {
    return std::visit(
        [&tag](auto member) {
            const auto& value = tag.*member;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, int32_t>) {
                return std::to_string(value);
            } else {
                return FieldText(value);
            }
        },
        part.member);
}

}  // namespace

std::span<const SettingRule> SettingRules() {
    static const std::vector<SettingRule> rules = MakeRules();
    return rules;
}

const SettingRule* FindSettingRule(std::string_view name) {
    for (const SettingRule& rule : SettingRules()) {
        if (EqualsIgnoringAsciiCase(rule.name, name)) return &rule;
    }
    return nullptr;
}

std::optional<std::string> RuleRefusal(const SettingRule& rule, int32_t value) {
    switch (rule.kind) {
        case ValueKind::Switch:
        case ValueKind::Range:
            if (value >= rule.low && value <= rule.high) return std::nullopt;
            break;
        case ValueKind::Choice:
            if (std::find(rule.choices.begin(), rule.choices.end(), value) != rule.choices.end())
                return std::nullopt;
            break;
        case ValueKind::Folder:
        case ValueKind::TagText:
        case ValueKind::TagRecord:
        case ValueKind::NamePattern:
        case ValueKind::Names:
            return "expected text, not a number";
    }
    std::string refusal = "expected " + AllowedValuesText(rule);
    if (!rule.unit.empty()) refusal += " (" + rule.unit + ")";
    // The window shows OGG bit rates in kbit/s; the store keeps bit/s.
    if (rule.unit == "bit/s" && value > 0 && value <= 480 && !RuleRefusal(rule, value * 1000)) {
        refusal += "; " + std::to_string(value) + " kbit/s is " + std::to_string(value * 1000);
    }
    return refusal;
}

std::string AllowedValuesText(const SettingRule& rule) {
    switch (rule.kind) {
        case ValueKind::Switch:
            return "0 or 1";
        case ValueKind::Range:
            return "a whole number from " + std::to_string(rule.low) + " to " +
                   std::to_string(rule.high);
        case ValueKind::Choice:
            if (rule.choices.size() > 30) {
                return "a whole number from " + std::to_string(rule.choices.front()) + " to " +
                       std::to_string(rule.choices[rule.choices.size() - 2]) + ", or " +
                       std::to_string(rule.choices.back());
            }
            return (rule.choices.size() > 2 ? "one of " : "") + JoinNumbers(rule);
        case ValueKind::Folder:
            return "a folder: " + StoredFolderLimit();
        case ValueKind::TagText:
            return "text of at most " + std::to_string(rule.high) + " bytes";
        case ValueKind::NamePattern:
            return "a name pattern, or empty (" + StoredFolderLimit() + ")";
        case ValueKind::Names:
            return "file names separated by spaces (" + StoredFolderLimit() + ")";
        case ValueKind::TagRecord:
            break;
    }
    return {};
}

std::string ValueText(const AppSettings& settings, const SettingRule& rule) {
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = settings.*member;
            using Field = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Field, int32_t>) {
                return std::to_string(value);
            } else if constexpr (std::is_same_v<Field, std::string>) {
                return value;
            } else {
                return rule.part ? PartText(value, *rule.part) : std::string();
            }
        },
        rule.row->member);
}

}  // namespace sonalto
