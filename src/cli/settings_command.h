#pragma once

#include "cli/cli_args.h"

namespace sonalto::cli {

// Prints every stored name with the value in force, its unit, the values it takes and its
// meaning: one tab-separated line each, or with --json one object keyed by name. Exit status 0,
// or 2 when a setting given is refused.
int RunSettings(const SettingsCommandOptions& options);

}  // namespace sonalto::cli
