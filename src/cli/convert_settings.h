#pragma once

#include <optional>
#include <string>

#include "cli/cli_args.h"
#include "settings/app_settings.h"

namespace sonalto::cli {

// The settings a conversion runs with: the user's saved settings (or the --settings file, which
// is only read), then each --set in order, then --out, --mirror, --if-exists and --all-pairs.
// Nothing on a usage error, with `error` naming the offending argument.
std::optional<AppSettings> ConvertSettings(const ConvertOptions& options, std::string& error);

}  // namespace sonalto::cli
