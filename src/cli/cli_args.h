#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/format_code.h"

namespace sonalto::cli {

enum class Command { Help, Version, Info, Convert, Settings, Loudness, Verify };

struct InfoOptions {
    bool json = false;
    // Only the paths of the audio files the arguments stand for, as convert gathers them.
    bool list = false;
    bool nulSeparated = false;  // with list: each path ended by a NUL byte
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
    // A name pattern for the targets (see tags/name_pattern.h); empty turns the stored one off.
    std::optional<std::string> namePattern;
    // More sources, one a line (NUL-separated with -0) of a file or of standard input ("-").
    std::optional<std::string> filesFrom;
    // The folder that every source's folder is taken relative to, for --mirror and {folder}.
    std::optional<std::string> relativeTo;
    // A file of JSON lines, one per file, appended to; with --if-exists skip or newer, a source
    // it lists as done with the same settings is skipped without being read.
    std::optional<std::string> manifest;
    // With --out: copy the companion files (CompanionNames) of each source folder once into
    // each folder its targets went to.
    bool companions = false;
    std::optional<IfExists> ifExists;
    bool allPairs = false;
    bool noDither = false;  // plain rounding where samples lose bits
    // --verify (every target) or --no-verify (none); otherwise the settings' VerifyTargets.
    std::optional<int32_t> verifyTargets;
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
    std::vector<std::string> manifests;  // verify
};

// Reads the command line. On a usage error returns nothing and sets `error` to a message that
// names the offending argument.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, std::string& error);

// The full --help text.
const char* UsageText();

}  // namespace sonalto::cli
