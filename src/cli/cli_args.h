#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/format_code.h"

namespace sonalto::cli {

enum class Command { Help, Version, Info, Convert };

struct InfoOptions {
    bool json = false;
    std::vector<std::string> paths;
};

struct ConvertOptions {
    std::optional<FormatCode> targetFormat;  // required
    std::optional<std::string> settingsFile;
    // NAME and VALUE of each --set, in command-line order.
    std::vector<std::pair<std::string, std::string>> storedValues;
    std::optional<std::string> outputFolder;
    bool mirror = false;
    std::optional<int32_t> targetExistsOpt;
    bool allPairs = false;
    bool quiet = false;
    // Files converted at once; unset: one per processor core.
    std::optional<int> jobs;
    std::vector<std::string> paths;
};

struct Arguments {
    Command command = Command::Help;
    InfoOptions info;
    ConvertOptions convert;
};

// Reads the command line. On a usage error returns nothing and sets `error` to a message that
// names the offending argument.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, std::string& error);

// The full --help text.
const char* UsageText();

}  // namespace sonalto::cli
