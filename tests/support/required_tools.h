#pragma once

#include <gtest/gtest.h>

#include <string>

namespace sonalto::test {

// The system interpreter, the one python3-mutagen installs its module for.
inline constexpr const char* kSystemPython = "/usr/bin/python3";

// Whether a third-party tool the tests compare against can be run: a program on PATH, or
// "mutagen", the Python module. A test that needs one fails without it, and the message names
// the Debian package to install (scripts/install-deps.sh installs them all):
//     ASSERT_TRUE(RequireTool("ffprobe"));
testing::AssertionResult RequireTool(const std::string& tool);

}  // namespace sonalto::test
