#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "support/scratch_files.h"

namespace sonalto::test {

// The config folder every test of this program sees as XDG_CONFIG_HOME, so the user's
// real store is never touched.
const std::filesystem::path& TestConfigHome();

// The raw "name=value" lines of the [Options] group of an INI file, read as plain text.
std::map<std::string, std::string> OptionsLines(const std::filesystem::path& file);

// Every stored field of the record as comparable text (LastOptionsPage is never stored).
std::vector<std::string> StoredState(const AppSettings& settings);

}  // namespace sonalto::test
