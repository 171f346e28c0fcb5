#pragma once

#include <span>
#include <string_view>

#include "base/format_code.h"

namespace sonalto::cli {

// The commands an option belongs to; kTopLevel: before any command ("--version").
enum CommandSet : unsigned {
    kTopLevel = 1,
    kInfoCommand = 2,
    kConvertCommand = 4,
    kSettingsCommand = 8,
    kLoudnessCommand = 16,
    kVerifyCommand = 32,
};

// What an option's value is, so that a completion can offer it. TargetFormat: a name of
// TargetFormatNames().
enum class ValueKind { None, Text, Choice, TargetFormat, Folder, IniFile, File };

// One option of the command line. The parser takes exactly the options of this table, the shell
// completions are generated from it, and a test checks that --help and the manual page name each
// one. A new option is a row here, a branch where cli_args.cpp reads it, and its lines in
// UsageText() and docs/man/sonaltix-cli.1.scd.
struct CliOption {
    char shortName;              // '\0' when it has none
    std::string_view longName;   // with its dashes: "--bitrate"
    std::string_view valueName;  // "KBPS"; empty for an option that takes no value
    unsigned commands;           // CommandSet bits
    ValueKind kind;
    std::string_view choices;  // ValueKind::Choice: the values, separated by spaces
    std::string_view summary;  // a few words for the completions' descriptions
};

struct CliCommand {
    std::string_view name;
    unsigned bit;  // its CommandSet bit
    bool takesPaths;
    std::string_view summary;
};

// A target format by the name --to takes.
struct TargetFormatName {
    std::string_view name;
    FormatCode format;
};

std::span<const CliOption> CliOptions();
std::span<const CliCommand> CliCommands();
std::span<const TargetFormatName> TargetFormatNames();

// The row of "--bitrate" or "-b" (nothing after an '=' is part of `name`); nullptr when none.
// With `commands` set, only the options of one of those commands.
const CliOption* FindCliOption(std::string_view name, unsigned commands = ~0u);

}  // namespace sonalto::cli
