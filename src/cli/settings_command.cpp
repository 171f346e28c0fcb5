/*
 * Works out the settings in force and prints one entry for each setting rule, as a JSON object or
 * as tab-separated lines. Messages go to stderr and the entries to stdout, so a script can read
 * the output without filtering it.
 */
#include "cli/settings_command.h"

#include <cstdio>

#include "cli/convert_settings.h"
#include "cli/json_text.h"
#include "settings/setting_rules.h"

namespace sonalto::cli {
namespace {

constexpr int kUsageError = 2;

// Says which values JSON needs in quotes; the others are written bare, as numbers. A new kind that
// holds text must be added here, or the object is no longer valid JSON.
bool IsText(const SettingRule& rule) {
    return rule.kind == ValueKind::Folder || rule.kind == ValueKind::TagText ||
           rule.kind == ValueKind::NamePattern || rule.kind == ValueKind::Names;
}

std::string JsonObject(const AppSettings& settings) {
    std::string object = "{";
    bool first = true;
    for (const SettingRule& rule : SettingRules()) {
        const std::string value = ValueText(settings, rule);
        // The comma goes before each entry but the first, as JSON allows none after the last.
        object += first ? "\n  " : ",\n  ";
        first = false;
        object += JsonQuoted(rule.name) +
                  ": {\"value\": " + (IsText(rule) ? JsonQuoted(value) : value) +
                  ", \"unit\": " + JsonQuoted(rule.unit) +
                  ", \"allowed\": " + JsonQuoted(AllowedValuesText(rule)) +
                  ", \"meaning\": " + JsonQuoted(rule.meaning) + "}";
    }
    return object + "\n}\n";
}

}  // namespace

int RunSettings(const SettingsCommandOptions& options) {
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<AppSettings> settings =
        ResolveSettings(options.settings, options.targetFormat, error, warnings);
    // Printed before the result is tested, so warnings show up even when the settings are refused.
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "sonaltix-cli: %s\n", warning.c_str());
    }
    if (!settings) {
        std::fprintf(stderr, "sonaltix-cli: %s\nTry 'sonaltix-cli --help'.\n", error.c_str());
        return kUsageError;
    }
    if (options.json) {
        std::fputs(JsonObject(*settings).c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "sonaltix-cli: NAME, VALUE, UNIT, ALLOWED, MEANING; values from %s\n",
                 SettingsOrigin(options.settings).c_str());
    for (const SettingRule& rule : SettingRules()) {
        std::printf("%s\t%s\t%s\t%s\t%s\n", rule.name.c_str(), ValueText(*settings, rule).c_str(),
                    rule.unit.c_str(), AllowedValuesText(rule).c_str(), rule.meaning.c_str());
    }
    return 0;
}

}  // namespace sonalto::cli
