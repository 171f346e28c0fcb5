#pragma once

#include <string>

namespace sonalto::cli {

// What --version prints, as GNU programs do: the program, its version, the copyright and the
// licence, then the versions of the codec libraries it runs with.
std::string VersionText();

}  // namespace sonalto::cli
