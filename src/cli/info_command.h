#pragma once

#include <string>
#include <vector>

namespace sonalto::cli {

// Probes each path as adding it to the file list does and prints the list's columns, or with
// `json` one JSON array. Returns 0 when every path was probed, 1 otherwise.
int RunInfo(const std::vector<std::string>& paths, bool json);

}  // namespace sonalto::cli
