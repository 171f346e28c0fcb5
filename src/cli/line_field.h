#pragma once

#include <string>
#include <string_view>

namespace sonalto::cli {

// A field of a tab-separated output line: a backslash, tab, newline or carriage return in it
// (a file name may hold any of them) is written as \\, \t, \n or \r, so that fields and lines
// stay apart and the exact text can be had back.
std::string LineField(std::string_view text);

}  // namespace sonalto::cli
