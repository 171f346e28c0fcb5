/*
 * Sets one field of AppSettings from text, guided by the rule table. The rule found for the name
 * gives a member pointer, and the type of the member it points to decides which helper parses and
 * checks the value. Each helper returns a reason for refusal or nothing. All edits go to a copy
 * that replaces the caller's settings only once no reason came back.
 */
#include "settings/set_stored_value.h"

#include <optional>
#include <type_traits>

#include "settings/setting_rules.h"
#include "settings/settings_keys.h"
#include "tags/name_pattern.h"

namespace sonalto {
namespace {

namespace keys = settings_keys;

// Why a value was refused, as the tail of "bad value ... for NAME: <reason>".
using Refusal = std::optional<std::string>;

// Both checks come before the assignment, so `field` is untouched on refusal. Text that doesn't
// parse gets the same "expected ..." wording RuleRefusal builds for a number that isn't allowed.
Refusal SetRuledInt32(int32_t& field, const SettingRule& rule, std::string_view value) {
    const auto parsed = ParseInt32(value);
    if (!parsed) {
        std::string refusal = "expected " + AllowedValuesText(rule);
        if (!rule.unit.empty()) refusal += " (" + rule.unit + ")";
        return refusal;
    }
    if (Refusal refusal = RuleRefusal(rule, *parsed)) return refusal;
    field = *parsed;
    return std::nullopt;
}

Refusal SetFolderText(std::string& field, std::string_view value) {
    if (!StoredFolderFits(value)) {
        return "expected " + StoredFolderLimit();
    }
    field = value;
    return std::nullopt;
}

template <std::size_t N>
Refusal SetTagText(std::array<char, N>& field, std::string_view value) {
    // One byte of the array stays free: a 32-byte field takes at most 31. The limit comes from the
    // array, while AllowedValuesText quotes the rule's `high`, so change the two together.
    if (value.size() > N - 1) return "expected at most " + std::to_string(N - 1) + " bytes";
    if (value.find('\0') != std::string_view::npos) return "expected text without NUL bytes";
    SetFieldText(field, std::string(value));
    return std::nullopt;
}

// Needs a rule whose `part` is set, as it is dereferenced unchecked. Number parts are checked
// against the rule, text parts against the size of their array.
Refusal SetTagPart(TagInfo& tag, const SettingRule& rule, std::string_view value) {
    return std::visit(
        [&](auto member) {
            auto& field = tag.*member;
            if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, int32_t>) {
                return SetRuledInt32(field, rule, value);
            } else {
                return SetTagText(field, value);
            }
        },
        rule.part->member);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

bool SetStoredValue(AppSettings& settings, std::string_view name, std::string_view value,
                    std::string* error) {
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };

    const SettingRule* rule = FindSettingRule(name);
    if (!rule) {
        // A bare record name such as "ID3Tag" has no rule of its own, but adding the title part
        // finds one; the caller then learns how to name a part.
        if (FindSettingRule(std::string(name) + "." + keys::kTagTitle)) {
            return fail("bad value " + Quoted(value) + " for " + std::string(name) +
                        ": a tag is set part by part, as " + std::string(name) + ".title");
        }
        return fail("unknown setting " + Quoted(name));
    }
    // SetFolderText below may already have written its text when the name pattern check refuses
    // it; working on a copy keeps that out of `settings`.
    AppSettings updated = settings;
    Refusal refusal;
    std::visit(
        [&](auto member) {
            auto& target = updated.*member;
            using Field = std::remove_reference_t<decltype(target)>;
            if constexpr (std::is_same_v<Field, TagInfo>) {
                refusal = SetTagPart(target, *rule, value);
            } else if constexpr (std::is_same_v<Field, int32_t>) {
                refusal = SetRuledInt32(target, *rule, value);
            } else {
                refusal = SetFolderText(target, value);
                if (!refusal && rule->kind == ValueKind::NamePattern) {
                    refusal = NamePatternProblem(value);
                }
            }
        },
        rule->row->member);

    if (refusal) {
        // Names the setting as the table spells it, whatever case the caller used.
        return fail("bad value " + Quoted(value) + " for " + rule->name + ": " + *refusal);
    }
    settings = std::move(updated);
    return true;
}

}  // namespace sonalto
