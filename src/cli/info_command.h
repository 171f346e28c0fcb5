#pragma once

#include <string>
#include <vector>

namespace sonalto::cli {

// Probes each path as adding it to the file list does and prints the list's columns, or with
// `json` one JSON array. Returns 0 when every path was probed, 1 otherwise.
int RunInfo(const std::vector<std::string>& paths, bool json);

// info --list: the path of every audio file the arguments stand for, as convert gathers them
// (a folder searched for every extension the program reads), one a line or NUL-ended, without
// reading them; a job scheduler's list of work. Exit status 1 when an argument stands for none.
int RunInfoList(const std::vector<std::string>& paths, bool nulSeparated);

}  // namespace sonalto::cli
