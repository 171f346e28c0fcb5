#include "settings/setting_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/ascii_case.h"
#include "settings/set_stored_value.h"
#include "settings/setting_rules.h"
#include "settings/settings_test_support.h"

namespace sonalto {
namespace {

using test::OptionsLines;
using test::ScopedFolder;

// What the store writes, `settings` lists and `--set` takes are the same names: every stored
// value but a tag record can be set to the text `settings` shows for it, and every part of a
// record is listed. A row without a rule, or a rule whose field is another row's, fails here.
TEST(SettingTable, EveryStoredValueIsListedAndTakesBackItsOwnText) {
    ScopedFolder folder;
    const AppSettings defaults(folder / "store.ini");
    ASSERT_TRUE(defaults.Save(AppSettings::kSaveFolder | AppSettings::kSaveOptions));

    std::set<std::string> listed;
    for (const SettingRule& rule : SettingRules()) {
        listed.insert(rule.name.substr(0, rule.name.find('.')));
        const std::string text = ValueText(defaults, rule);
        if (rule.kind != ValueKind::Folder && rule.kind != ValueKind::TagText &&
            rule.kind != ValueKind::NamePattern && rule.kind != ValueKind::Names) {
            // A default is one of the values its own rule takes.
            const auto number = ParseInt32(text);
            ASSERT_TRUE(number) << rule.name << "=" << text;
            EXPECT_FALSE(RuleRefusal(rule, *number)) << rule.name << "=" << text;
        }
        AppSettings changed = defaults;
        std::string error;
        EXPECT_TRUE(SetStoredValue(changed, rule.name, text, &error)) << rule.name << ": " << error;
        EXPECT_EQ(test::StoredState(changed), test::StoredState(defaults)) << rule.name;
    }
    std::set<std::string> stored;
    for (const auto& [name, value] : OptionsLines(folder / "store.ini")) {
        if (name != "FirstRun") stored.insert(name);
    }
    EXPECT_EQ(listed, stored);
}

// FindSettingRule ignores letter case, so two names may not differ by case alone.
TEST(SettingTable, NamesDifferBeyondLetterCase) {
    const auto rules = SettingRules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        for (std::size_t j = i + 1; j < rules.size(); ++j) {
            EXPECT_FALSE(EqualsIgnoringAsciiCase(rules[i].name, rules[j].name)) << rules[i].name;
        }
    }
}

}  // namespace
}  // namespace sonalto
