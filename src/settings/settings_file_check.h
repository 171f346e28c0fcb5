#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "settings/app_settings.h"

namespace sonalto {

// What is wrong with a settings file given by the user, one message per problem, each naming
// the key: no "Options" group, a name that is not a stored value, a value that does not parse,
// and a value outside what its field takes (with the value `loaded`, the record Load made of
// the file, has in force instead). Empty when the file is sound.
std::vector<std::string> SettingsFileWarnings(const std::filesystem::path& file,
                                              const AppSettings& loaded);

}  // namespace sonalto
