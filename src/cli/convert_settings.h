#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "settings/app_settings.h"

namespace sonalto::cli {

// The settings in force: the window's saved settings (nothing with --defaults, the --settings
// file instead of them when given; it is only read), then each --set and plain option in
// command-line order. A plain option sets the fields of `targetFormat`. Nothing on a usage
// error (an unknown name, a value a field does not take), with `error` naming the offending
// argument. `warnings` receives what is wrong with the --settings file, key by key.
std::optional<AppSettings> ResolveSettings(const SettingsSource& source,
                                           std::optional<FormatCode> targetFormat,
                                           std::string& error, std::vector<std::string>& warnings);

// The same, then --out, --mirror, --if-exists and --all-pairs.
std::optional<AppSettings> ConvertSettings(const ConvertOptions& options, std::string& error,
                                           std::vector<std::string>& warnings);

// Which store was read: "the window's settings (PATH)", "the settings file PATH" or
// "the defaults".
std::string SettingsOrigin(const SettingsSource& source);

}  // namespace sonalto::cli
