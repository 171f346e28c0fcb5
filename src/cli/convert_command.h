#pragma once

#include "cli/cli_args.h"

namespace sonalto::cli {

// Gathers the files as a drop on the window does, loads them with the list's duplicate rule,
// converts them and prints one line per file. Returns the exit status: 0 when every file
// converted, 1 when one did not, 2 on a usage error, 128 + the signal when interrupted.
int RunConvert(const ConvertOptions& options);

}  // namespace sonalto::cli
