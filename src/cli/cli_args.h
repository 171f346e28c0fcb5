#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/format_code.h"

namespace sonalto::cli {

enum class Command { Help, Version, Info, Convert, Settings, Loudness };

struct InfoOptions {
    bool json = false;
    std::vector<std::string> paths;
};

struct LoudnessOptions {
    bool album = false;  // album gains too, an album being the files of one folder
    bool json = false;
    std::optional<int> jobs;  // files measured at once; unset: one per processor core
    std::vector<std::string> paths;
};

// One option that changes a setting: "--set" with NAME=VALUE split, or a plain option
// ("--bitrate", "--title", ...) with its value in `value` and `name` empty.
struct SettingWord {
    std::string option;  // the long name: "--set", "--bitrate", ...
    std::string name;    // --set only
    std::string value;
};

// Where the settings come from: the window's store (unless `defaults`), or a settings file,
// then each word in command-line order.
struct SettingsSource {
    bool defaults = false;
    std::optional<std::string> settingsFile;
    std::vector<SettingWord> words;
};

// What happens when a target's name is taken.
enum class IfExists { Rename, Overwrite, Skip, Newer };

struct ConvertOptions {
    std::optional<FormatCode> targetFormat;  // required
    SettingsSource settings;
    std::optional<std::string> outputFolder;
    bool mirror = false;
    std::optional<IfExists> ifExists;
    bool allPairs = false;
    bool quiet = false;
    bool verbose = false;
    bool dryRun = false;
    bool json = false;
    bool nulSeparated = false;
    // Files converted at once; unset: one per processor core.
    std::optional<int> jobs;
    std::vector<std::string> paths;
};

struct SettingsCommandOptions {
    std::optional<FormatCode> targetFormat;  // needed by plain options only
    SettingsSource settings;
    bool json = false;
};

struct Arguments {
    Command command = Command::Help;
    InfoOptions info;
    ConvertOptions convert;
    SettingsCommandOptions settings;
    LoudnessOptions loudness;
};

// Reads the command line. On a usage error returns nothing and sets `error` to a message that
// names the offending argument.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, std::string& error);

// The full --help text.
const char* UsageText();

}  // namespace sonalto::cli
