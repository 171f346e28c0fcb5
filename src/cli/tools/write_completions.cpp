// Writes the bash, zsh and fish completions of sonaltix-cli from its option table, so that a
// shell never offers an option the program does not take, nor misses one it does.
// Usage: write_completions FOLDER (writes sonaltix-cli.bash, _sonaltix-cli, sonaltix-cli.fish)

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/option_table.h"

namespace {

using sonalto::cli::CliCommand;
using sonalto::cli::CliCommands;
using sonalto::cli::CliOption;
using sonalto::cli::CliOptions;
using sonalto::cli::kTopLevel;
using sonalto::cli::TargetFormatNames;
using sonalto::cli::ValueKind;

// Returns the words an option accepts, separated by spaces, the form that bash's `compgen -W`, a
// zsh `(...)` action and fish's `-a` each split into candidates. Target formats are joined here
// from TargetFormatNames(); other kinds return their own choices text as it stands. Bash() and
// ZshSpec() place the result inside single quotes without escaping, so the names must hold neither
// quotes nor spaces.
std::string Choices(const CliOption& option) {
    if (option.kind != ValueKind::TargetFormat) return std::string(option.choices);
    std::string names;
    for (const auto& target : TargetFormatNames()) {
        if (!names.empty()) names += ' ';
        names += target.name;
    }
    return names;
}

std::string ShortName(const CliOption& option) {
    // The braces build a string of two characters. Parentheses would select the
    // count-and-character constructor and give 45 copies of the letter, 45 being the code of '-'.
    return option.shortName ? std::string{'-', option.shortName} : std::string();
}

// Builds the script in three stages: a loop that finds the command among the words before the
// cursor, a case on the previous word that completes an option's value and returns, and a case on
// the command that offers its options. The value case must come before the command case, or the
// word after a value option would be completed as another option.
std::string Bash() {
    std::ostringstream out;
    out << "# bash completion for sonaltix-cli, written from its option table when it is built\n\n"
           "_sonaltix_cli() {\n"
           "    local cur prev words cword\n"
           "    _init_completion -n = || return\n\n"
           "    local command=\"\" i\n"
           "    for ((i = 1; i < cword; i++)); do\n"
           "        case ${words[i]} in\n"
           "            ";
    std::string names;
    for (const CliCommand& command : CliCommands()) {
        names += (names.empty() ? "" : " | ") + std::string(command.name);
    }
    out << names
        << ")\n"
           "                command=${words[i]}\n"
           "                break\n"
           "                ;;\n"
           "        esac\n"
           "    done\n\n"
           "    case $prev in\n";
    std::string texts;
    for (const CliOption& option : CliOptions()) {
        // A flag needs no arm here: the word after it is completed by the command case below.
        if (option.valueName.empty()) continue;
        std::string pattern = option.shortName ? ShortName(option) + " | " : "";
        pattern += option.longName;
        switch (option.kind) {
            case ValueKind::Choice:
            case ValueKind::TargetFormat:
                out << "        " << pattern << ")\n            COMPREPLY=($(compgen -W '"
                    << Choices(option) << "' -- \"$cur\"))\n            return\n            ;;\n";
                break;
            case ValueKind::Folder:
                out << "        " << pattern << ")\n            _filedir -d\n            return\n"
                    << "            ;;\n";
                break;
            case ValueKind::IniFile:
                out << "        " << pattern << ")\n            _filedir ini\n            return\n"
                    << "            ;;\n";
                break;
            case ValueKind::File:
                out << "        " << pattern << ")\n            _filedir\n            return\n"
                    << "            ;;\n";
                break;
            case ValueKind::Text:
            case ValueKind::None:
                // Free text has nothing to suggest. These options share one arm, written after the
                // loop, that returns without candidates, so that the command's options are not
                // offered as the value.
                texts += (texts.empty() ? "" : " | ") + pattern;
                break;
        }
    }
    // Left out when there is no such option, because an arm with an empty pattern is a syntax
    // error in bash.
    if (!texts.empty()) out << "        " << texts << ")\n            return\n            ;;\n";
    out << "    esac\n\n    case $command in\n";
    std::string top;
    for (const CliCommand& command : CliCommands()) top += std::string(command.name) + " ";
    for (const CliOption& option : CliOptions()) {
        if (option.commands & kTopLevel) top += std::string(option.longName) + " ";
    }
    // Drops the trailing space. This relies on the table having at least one command or top-level
    // option, since pop_back needs a non-empty string.
    top.pop_back();
    // The empty command means none was found before the cursor, so command names and top-level
    // options are offered together.
    out << "        \"\")\n            COMPREPLY=($(compgen -W '" << top
        << "' -- \"$cur\"))\n            ;;\n";
    for (const CliCommand& command : CliCommands()) {
        std::string words;
        for (const CliOption& option : CliOptions()) {
            // `commands` is a set of bits, so one option can be listed under several commands.
            if (option.commands & command.bit) words += std::string(option.longName) + " ";
        }
        // Guarded, unlike the top-level list, because a command may have no options.
        if (!words.empty()) words.pop_back();
        out << "        " << command.name << ")\n";
        // A command that takes paths offers its options only once the word starts with a dash, and
        // files otherwise.
        if (command.takesPaths) {
            out << "            if [[ $cur == -* ]]; then\n"
                << "                COMPREPLY=($(compgen -W '" << words << "' -- \"$cur\"))\n"
                << "            else\n                _filedir\n            fi\n";
        } else {
            out << "            COMPREPLY=($(compgen -W '" << words << "' -- \"$cur\"))\n";
        }
        out << "            ;;\n";
    }
    out << "    esac\n} &&\n    complete -F _sonaltix_cli sonaltix-cli\n";
    return out.str();
}

// A description inside zsh's brackets, or a value name after its colons.
std::string ZshText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // These characters delimit the parts of a zsh specification; the backslash goes in first
        // and the character itself follows below.
        if (c == '[' || c == ']' || c == ':' || c == '\\') escaped += '\\';
        // A backslash does not escape inside single quotes, so the quote is closed, an escaped
        // quote added and the quoting reopened: `it's` becomes `it'\''s`. The character is already
        // in that sequence, hence the `continue`.
        if (c == '\'') {
            escaped += "'\\''";
            continue;
        }
        escaped += c;
    }
    return escaped;
}

// Builds one `_arguments` specification: the option names, the summary in brackets, then the value
// name and what completes it. A folder option -o, --out with the value DIR and the summary Target
// gives `'*'{-o+,--out=}'[Target]:DIR:_files -/'`.
std::string ZshSpec(const CliOption& option) {
    std::string action;
    switch (option.kind) {
        case ValueKind::None:
            break;
        case ValueKind::Text:
            // An action of a single space makes zsh show the value name as a hint without offering
            // matches.
            action = ":" + ZshText(option.valueName) + ": ";
            break;
        case ValueKind::Choice:
        case ValueKind::TargetFormat:
            action = ":" + ZshText(option.valueName) + ":(" + Choices(option) + ")";
            break;
        case ValueKind::Folder:
            action = ":" + ZshText(option.valueName) + ":_files -/";
            break;
        case ValueKind::IniFile:
            action = ":" + ZshText(option.valueName) + ":_files -g \"*.ini\"";
            break;
        case ValueKind::File:
            action = ":" + ZshText(option.valueName) + ":_files";
            break;
    }
    const bool takesValue = !option.valueName.empty();
    // Settings options may be repeated: the last one wins, as in command-line order.
    std::string names;
    if (option.shortName) {
        // The braces stay outside the quotes so that zsh expands them into two specifications,
        // each with the star and the description. The `+` lets a value follow the short name in
        // the same word or the next, and the `=` does the same for the long name.
        names = "'*'{" + ShortName(option) + (takesValue ? "+" : "") + "," +
                std::string(option.longName) + (takesValue ? "=" : "") + "}";
    } else {
        names = "'*" + std::string(option.longName) + (takesValue ? "=" : "") + "'";
    }
    return names + "'[" + ZshText(option.summary) + "]" + action + "'";
}

// Builds a function that runs `_arguments` twice: first for the top-level options and the command,
// then, in the argument state, for the options of the command found in `$line[1]`.
std::string Zsh() {
    std::ostringstream out;
    out << "#compdef sonaltix-cli\n"
           "# zsh completion for sonaltix-cli, written from its option table when it is built\n\n"
           "_sonaltix-cli() {\n"
           "    local curcontext=$curcontext state line\n"
           "    local -a commands=(\n";
    for (const CliCommand& command : CliCommands()) {
        out << "        '" << command.name << ":" << ZshText(command.summary) << "'\n";
    }
    out << "    )\n    _arguments -C \\\n";
    for (const CliOption& option : CliOptions()) {
        // Each line can end in a continuation because the two positional specifications always
        // follow.
        if (option.commands & kTopLevel) out << "        " << ZshSpec(option) << " \\\n";
    }
    // The double colon in `'*::argument` narrows the words to the remaining arguments, so the
    // inner `_arguments` sees the command's own line.
    out << "        '1:command:->command' \\\n"
           "        '*::argument:->argument' && return\n"
           "    case $state in\n"
           "        command)\n"
           "            _describe command commands\n"
           "            ;;\n"
           "        argument)\n"
           "            case $line[1] in\n";
    for (const CliCommand& command : CliCommands()) {
        out << "                " << command.name << ")\n                    _arguments";
        for (const CliOption& option : CliOptions()) {
            // Here the continuation comes before each specification, so a command without options
            // or paths ends in a plain `_arguments` and no dangling backslash.
            if (option.commands & command.bit)
                out << " \\\n                        " << ZshSpec(option);
        }
        if (command.takesPaths) out << " \\\n                        '*:file:_files'";
        out << "\n                    ;;\n";
    }
    out << "            esac\n"
           "            ;;\n"
           "    esac\n"
           "}\n\n"
           "_sonaltix-cli \"$@\"\n";
    return out.str();
}

// Quotes text for fish, where, unlike in bash and zsh, a backslash does escape a quote or a
// backslash inside single quotes.
std::string FishText(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// Builds a flat list of `complete` lines. The first turns file completion off for the whole
// program, and later lines turn it back on where a path is expected.
std::string Fish() {
    std::ostringstream out;
    out << "# fish completion for sonaltix-cli, written from its option table when it is built\n\n"
           "complete -c sonaltix-cli -f\n";
    std::string names;
    for (const CliCommand& command : CliCommands()) {
        names += (names.empty() ? "" : " ") + std::string(command.name);
        out << "complete -c sonaltix-cli -n '__fish_use_subcommand' -a " << command.name << " -d "
            << FishText(command.summary) << "\n";
    }
    for (const CliCommand& command : CliCommands()) {
        if (command.takesPaths) {
            out << "complete -c sonaltix-cli -n '__fish_seen_subcommand_from " << command.name
                << "' -F\n";
        }
    }
    for (const CliOption& option : CliOptions()) {
        std::string condition;
        // An option is offered before a command is given, after one of its commands, or both. One
        // that is top-level and belongs to commands x and y gets `__fish_use_subcommand; or
        // __fish_seen_subcommand_from x y`.
        if (option.commands & kTopLevel) condition = "__fish_use_subcommand";
        std::string within;
        for (const CliCommand& command : CliCommands()) {
            if (option.commands & command.bit) within += " " + std::string(command.name);
        }
        if (!within.empty()) {
            const std::string seen = "__fish_seen_subcommand_from" + within;
            condition = condition.empty() ? seen : condition + "; or " + seen;
        }
        out << "complete -c sonaltix-cli -n '" << condition << "'";
        if (option.shortName) out << " -s " << option.shortName;
        // fish wants the long name without its two leading dashes, so the table's names must start
        // with them.
        out << " -l " << option.longName.substr(2);
        switch (option.kind) {
            case ValueKind::None:
                break;
            case ValueKind::Text:
                out << " -x";
                break;
            case ValueKind::Choice:
            case ValueKind::TargetFormat:
                out << " -x -a " << FishText(Choices(option));
                break;
            case ValueKind::Folder:
                out << " -x -a '(__fish_complete_directories)'";
                break;
            case ValueKind::IniFile:
            case ValueKind::File:
                // `-r` demands a value and `-F` overrides the general `-f`. The .ini filter of the
                // other two shells is not applied here.
                out << " -r -F";
                break;
        }
        out << " -d " << FishText(option.summary) << "\n";
    }
    return out.str();
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing before the test flushes the buffer, so a full disk is noticed as well as a file that
    // could not be opened.
    file.close();
    if (!file) std::fprintf(stderr, "write_completions: cannot write %s\n", path.c_str());
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: write_completions FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    // The `&&` chain stops at the first failure and leaves the files already written in place. The
    // folder must exist, since opening a file does not create it.
    const bool written = Write(folder + "/sonaltix-cli.bash", Bash()) &&
                         Write(folder + "/_sonaltix-cli", Zsh()) &&
                         Write(folder + "/sonaltix-cli.fish", Fish());
    return written ? 0 : 1;
}
