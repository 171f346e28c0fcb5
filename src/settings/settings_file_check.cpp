/*
 * Compares the keys actually present in a settings file with the setting table and puts each
 * mismatch into words. SettingsFileWarnings first rules out a file that cannot be read at all,
 * then takes the keys of the Options group one by one. ValueProblem judges the raw stored value,
 * and InForce adds what the already loaded record uses in its place.
 */
#include "settings/settings_file_check.h"

#include <QStringList>
#include <type_traits>
#include <variant>

#include "base/ascii_case.h"
#include "settings/setting_rules.h"
#include "settings/setting_table.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace sonalto {
namespace {

// A value Load would read: nothing when it is fine, else what is wrong with it.
std::optional<std::string> ValueProblem(const SettingRow& field, const QVariant& value) {
    std::optional<std::string> problem;
    std::visit(
        [&](auto member) {
            using Field = std::remove_cvref_t<decltype(AppSettings{}.*member)>;
            // Applying a member pointer to a temporary gives a reference type. Without
            // remove_cvref_t neither comparison would match, and numbers would be checked as tag
            // records.
            if constexpr (std::is_same_v<Field, int32_t>) {
                const auto number = StoredInt32(value);
                const SettingRule* rule = FindSettingRule(field.name);
                // Tested first because the rule check below needs a parsed number.
                if (!number) {
                    problem = "not a 32-bit whole number";
                } else if (rule) {
                    problem = RuleRefusal(*rule, *number);
                }
            } else if constexpr (std::is_same_v<Field, std::string>) {
                if (!StoredText(value)) {
                    problem = "expected text: " + StoredFolderLimit();
                }
            } else {
                if (!StoredTag(value)) {
                    problem = "expected a tag record of exactly " + std::to_string(kTagInfoSize) +
                              " bytes";
                }
            }
        },
        field.member);
    return problem;
}

std::string InForce(const AppSettings& loaded, const SettingRow& field) {
    const SettingRule* rule = FindSettingRule(field.name);
    // Tag records add nothing to the message, since a whole record has no single value to show.
    if (!rule || std::holds_alternative<TagInfo AppSettings::*>(field.member)) return {};
    return "; in force: " + ValueText(loaded, *rule);
}

}  // namespace

std::vector<std::string> SettingsFileWarnings(const std::filesystem::path& file,
                                              const AppSettings& loaded) {
    std::vector<std::string> warnings;
    const auto store = OpenSettingsStore(file);
    if (!store) {
        warnings.push_back("is not a regular file; every setting keeps its default");
        return warnings;
    }
    if (store->status() != QSettings::NoError) {
        warnings.push_back("cannot be parsed as an INI file; every setting keeps its default");
        return warnings;
    }
    // childGroups lists only what lies below the current group, so that group is closed before
    // looking for Options and opened again afterwards.
    store->endGroup();
    if (!store->childGroups().contains(settings_keys::kGroup)) {
        warnings.push_back(std::string("has no [") + settings_keys::kGroup +
                           "] group; every setting keeps its value");
        return warnings;
    }
    store->beginGroup(settings_keys::kGroup);
    for (const QString& key : store->childKeys()) {
        const std::string name = key.toStdString();
        // A valid key without a row in the table; it would otherwise be reported as unknown.
        if (name == settings_keys::kFirstRun) continue;
        const SettingRow* field = FindSettingRow(name);
        if (!field) {
            std::string warning = name + ": unknown setting, ignored";
            // A second pass ignoring case, only for a hint: "mp3bitrate" is still ignored, but the
            // message names MP3BitRate.
            for (const SettingRow& known : SettingTable()) {
                if (EqualsIgnoringAsciiCase(known.name, name)) {
                    warning += std::string(" (the name is ") + known.name + ")";
                }
            }
            warnings.push_back(warning);
            continue;
        }
        if (auto problem = ValueProblem(*field, store->value(key))) {
            warnings.push_back(name + "=" + store->value(key).toString().toStdString() + ": " +
                               *problem + InForce(loaded, *field));
        }
    }
    return warnings;
}

}  // namespace sonalto
