/*
 * Holds the option table up against the places that repeat it: help output, manual page,
 * completion files and the program's own parser. The table and the format lists are the expected
 * side: the tests walk them, build the spelling a text should use and search for it, mostly as a
 * whole word. That search runs from table to text, so an option found only in a text does not fail
 * it. The later tests start real shells and the program itself. The tests share no state, and runs
 * of the program get a scratch home folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "base/format_table.h"
#include "cli/cli_test_support.h"
#include "cli/option_table.h"
#include "filelist/list_paths.h"

// The command line cannot contradict itself: every option of the table, every target format and
// every source extension is named by --help and the manual page, the generated completions offer
// each option and each value, and the program takes every option the table lists.

namespace sonalto::test {
namespace {

using cli::CliOption;
using cli::CliOptions;
using cli::ValueKind;

// A file that cannot be opened reads as an empty string, not as an error, so callers notice it by
// the names they then fail to find or by checking for emptiness.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The man page's scdoc without its bold and underline marks: "*-b*, *--bitrate*" reads
// "-b, --bitrate".
std::string ManPageText() {
    std::string text = ReadWhole(SONALTO_MAN_PAGE);
    // The marks go wherever they stand, inside words too, so a name that itself held an underscore
    // would no longer be found.
    std::erase(text, '*');
    std::erase(text, '_');
    return text;
}

std::string HelpText() {
    ScopedFolder home;
    const CliResult help = RunCli({"--help"}, home.path());
    // ASSERT_EQ returns without a value and so cannot stand in a function that returns a string; a
    // failed run is recorded here and its text still goes to the caller.
    EXPECT_EQ(help.exitCode, 0);
    return help.out;
}

// `word` stands on its own: no letter, digit or dash right before or after it.
bool NamesWord(const std::string& text, const std::string& word) {
    // The cast matters for bytes above 127, as in UTF-8 text: std::isalnum is undefined for a
    // negative char.
    const auto part = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    };
    // A rejected hit moves the search on by one character instead of ending it. Looking for "--to"
    // in "--tone --to", the hit at 0 is followed by 'n' and fails; the one at 7 ends the text and
    // counts.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !part(text[at - 1]);
        const std::size_t end = at + word.size();
        if (startsWord && (end == text.size() || !part(text[end]))) return true;
    }
    return false;
}

std::vector<std::string> Words(std::string_view spaced) {
    std::vector<std::string> words;
    // The braces are needed: with parentheses this line would declare a function named `in`.
    std::istringstream in{std::string(spaced)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> ChoicesOf(const CliOption& option) {
    // A target format option takes its values from the list of format names, so a format added
    // there is at once demanded of the documents and completions. Other options split their own
    // choices at whitespace, and none at all gives an empty list.
    if (option.kind != ValueKind::TargetFormat) return Words(option.choices);
    std::vector<std::string> names;
    for (const auto& target : cli::TargetFormatNames()) names.emplace_back(target.name);
    return names;
}

// Every extension a source format of the format table takes.
std::vector<std::string> SourceExtensions() {
    std::vector<std::string> extensions;
    for (const FormatInfo& format : Formats()) {
        for (const SourceExtension& source : format.sourceExtensions) {
            extensions.emplace_back(source.extension);
        }
    }
    return extensions;
}

TEST(CliDocumentation, HelpAndManPageNameEveryOptionAndFormat) {
    const struct {
        const char* name;
        std::string text;
    } documents[] = {{"--help", HelpText()}, {"the manual page", ManPageText()}};
    for (const auto& document : documents) {
        for (const CliOption& option : CliOptions()) {
            const std::string longName(option.longName);
            EXPECT_TRUE(NamesWord(document.text, longName))
                << document.name << " lacks " << longName;
            if (option.shortName) {
                // Braces make a string of two characters; parentheses would pick the constructor
                // that repeats the second one 45 times, the code of '-'. The plain search fixes
                // order and comma as well.
                const std::string both = std::string{'-', option.shortName} + ", " + longName;
                EXPECT_NE(document.text.find(both), std::string::npos)
                    << document.name << " lacks " << both;
            }
            for (const std::string& choice : ChoicesOf(option)) {
                EXPECT_TRUE(NamesWord(document.text, choice))
                    << document.name << " lacks " << choice << " of " << longName;
            }
        }
        for (const std::string& extension : SourceExtensions()) {
            EXPECT_TRUE(NamesWord(document.text, extension))
                << document.name << " does not list the source extension " << extension;
        }
    }
}

TEST(CliDocumentation, CompletionsOfferEveryOptionAndValue) {
    const fs::path folder = SONALTO_COMPLETION_FOLDER;
    const std::string bash = ReadWhole(folder / "sonaltix-cli.bash");
    const std::string zsh = ReadWhole(folder / "_sonaltix-cli");
    const std::string fish = ReadWhole(folder / "sonaltix-cli.fish");
    // Stops here when a file is missing or empty, instead of reporting each option as lacking.
    ASSERT_FALSE(bash.empty() || zsh.empty() || fish.empty());
    for (const CliOption& option : CliOptions()) {
        const std::string longName(option.longName);
        EXPECT_TRUE(NamesWord(bash, longName)) << "bash lacks " << longName;
        EXPECT_TRUE(NamesWord(zsh, longName)) << "zsh lacks " << longName;
        // Fish declares long options without dashes, so "--bitrate" is sought as " -l bitrate ".
        // The closing space keeps a longer name that starts alike from matching.
        EXPECT_NE(fish.find(" -l " + longName.substr(2) + " "), std::string::npos)
            << "fish lacks " << longName;
        if (option.shortName) {
            const std::string shortName{'-', option.shortName};
            EXPECT_NE(zsh.find("{" + shortName), std::string::npos) << "zsh lacks " << shortName;
            EXPECT_NE(fish.find(std::string(" -s ") + option.shortName + " "), std::string::npos)
                << "fish lacks " << shortName;
        }
        for (const std::string& choice : ChoicesOf(option)) {
            EXPECT_TRUE(NamesWord(bash, choice)) << "bash lacks " << choice;
            EXPECT_TRUE(NamesWord(zsh, choice)) << "zsh lacks " << choice;
            EXPECT_TRUE(NamesWord(fish, choice)) << "fish lacks " << choice;
        }
    }
}

// The shells read the generated files, and fish offers what the table says.
TEST(CliDocumentation, ShellsLoadTheCompletions) {
    const fs::path folder = SONALTO_COMPLETION_FOLDER;
    const std::string bash = (folder / "sonaltix-cli.bash").string();
    // With -n a shell parses the script without running it, so this finds syntax errors only.
    EXPECT_EQ(RunCommand("bash -n " + ShellQuote(bash)).exitCode, 0);
    ASSERT_TRUE(RequireTool("zsh"));
    const CliResult zsh = RunCommand("zsh -n " + ShellQuote((folder / "_sonaltix-cli").string()));
    EXPECT_EQ(zsh.exitCode, 0) << zsh.err;
    ASSERT_TRUE(RequireTool("fish"));
    const std::string fish = ShellQuote((folder / "sonaltix-cli.fish").string());
    const CliResult formats = RunCommand("fish --no-config -c 'source " + fish +
                                         "; complete -C \"sonaltix-cli convert --to \"'");
    EXPECT_EQ(formats.exitCode, 0) << formats.err;
    // The whole output is compared, order and descriptions included, so a new target format has to
    // be added here too.
    EXPECT_EQ(formats.out,
              "flac\ttarget format\nmp3\ttarget format\nogg\ttarget format\nopus\ttarget "
              "format\nwav\ttarget format\n");
    const CliResult options = RunCommand("fish --no-config -c 'source " + fish +
                                         "; complete -C \"sonaltix-cli info --\"'");
    EXPECT_NE(options.out.find("--json\tprint JSON"), std::string::npos) << options.out;
    // An option that belongs to another command must not be offered after `info`.
    EXPECT_EQ(options.out.find("--bitrate"), std::string::npos) << options.out;
}

// The program takes every option the table gives each command (a value it refuses is fine here;
// "unknown option" is not).
TEST(CliDocumentation, ProgramTakesEveryOptionOfTheTable) {
    ScopedFolder home;
    for (const auto& command : cli::CliCommands()) {
        for (const CliOption& option : CliOptions()) {
            if ((option.commands & command.bit) == 0) continue;
            for (const std::string& name :
                 {std::string(option.longName),
                  option.shortName ? std::string{'-', option.shortName} : std::string()}) {
                if (name.empty()) continue;
                // The "x" gives an option that wants a value something to consume. The exit code
                // is not checked, since only the error text tells a refused value from an unknown
                // option.
                const CliResult result =
                    RunCli({std::string(command.name), name, "x"}, home.path());
                EXPECT_EQ(result.err.find("unknown option"), std::string::npos)
                    << command.name << " " << name << ": " << result.err;
            }
        }
    }
    for (const CliOption& option : CliOptions()) {
        if ((option.commands & cli::kTopLevel) == 0) continue;
        // Top-level options run alone, without a command, and have to succeed.
        EXPECT_EQ(RunCli({std::string(option.longName)}, home.path()).exitCode, 0)
            << option.longName;
    }
}

}  // namespace
}  // namespace sonalto::test
