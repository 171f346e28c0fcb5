/*
 * Checks the outer behaviour of the command line: help and version text, the report for each kind
 * of usage error, and how options are split into words. Each test runs the program through RunCli
 * with a scratch home and looks at its exit code and its two output streams. Where an option's
 * effect matters, a fixture is converted and info is run on the target, so a value that was parsed
 * wrongly shows up as a wrong bit rate.
 */
#include <gtest/gtest.h>

#include <regex>

#include "base/format_table.h"
#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

TEST(CliUsage, HelpAndVersionGoToStandardOutputAndSucceed) {
    ScopedFolder home;
    for (const char* help : {"--help", "-h"}) {
        const CliResult result = RunCli({help}, home.path());
        EXPECT_EQ(result.exitCode, 0) << help;
        EXPECT_TRUE(result.out.starts_with("Usage: sonaltix-cli info [--json] PATH...\n")) << help;
        EXPECT_NE(result.out.find("--if-exists rename|overwrite|skip"), std::string::npos);
        EXPECT_EQ(result.err, "");
    }
    // Help takes precedence over the checks on arguments: convert alone, without --to and a PATH,
    // would exit 2.
    const CliResult subcommandHelp = RunCli({"convert", "--help"}, home.path());
    EXPECT_EQ(subcommandHelp.exitCode, 0);
    EXPECT_TRUE(subcommandHelp.out.starts_with("Usage: "));

    // As GNU programs say it: name and version, copyright, licence, then the codec libraries.
    const CliResult version = RunCli({"--version"}, home.path());
    EXPECT_EQ(version.exitCode, 0);
    // Version numbers and the year are matched as patterns, so a release does not break the test,
    // while the wording and line order are fixed.
    EXPECT_TRUE(std::regex_search(
        version.out, std::regex("^sonaltix-cli \\(Sonalto\\) [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                "Copyright \\(C\\) [0-9]{4} The Sonalto developers\n"
                                "License GPLv3\\+: GNU GPL version 3 or later")))
        << version.out;
    // Only the leading part of each library version is named, so minor updates still pass.
    for (const char* library :
         {"  libvorbis 1.", "  LAME 3.", "  libFLAC 1.", "  libopus 1.", "  libopusenc 0.",
          "  libsndfile 1.", "  TagLib 1.", "  libmpg123 API "}) {
        EXPECT_NE(version.out.find(library), std::string::npos) << library;
    }
}

// Every usage error exits 2, prints nothing on standard output, and names what was wrong.
TEST(CliUsage, ErrorsExitTwoAndNameTheArgument) {
    // An existing file, so that in rows which pass it the argument under test is what gets
    // refused, not the path.
    const std::string wav = Fixture("tone.wav").string();
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // The --to row builds its list with TargetWords, so the expected text follows the known
    // targets. In -qx the q is taken as a flag and the error names -x alone, not the whole word;
    // likewise -q0 after --json is reported as a clash with -0.
    const Case cases[] = {
        {{}, "missing command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"info"}, "'info' needs at least one PATH"},
        {{"info", "--bogus", wav}, "unknown option '--bogus'"},
        {{"info", "--json=yes", wav}, "'--json' takes no value"},
        {{"convert", wav}, "'convert' needs '--to " + TargetWords("|") + "'"},
        {{"convert", "--to", "ogg"}, "'convert' needs at least one PATH"},
        {{"convert", wav, "--to"}, "option '--to' needs"},
        {{"convert", "--to", "aiff", wav}, "invalid value 'aiff' for '--to'"},
        {{"convert", "--to=ogg", "--if-exists", "maybe", wav},
         "invalid value 'maybe' for '--if-exists'"},
        {{"convert", "--to", "ogg", "--set", "OGGBitRate", wav},
         "invalid value 'OGGBitRate' for '--set'"},
        {{"convert", "--to", "ogg", "--set", "Bogus=1", wav}, "unknown setting \"Bogus\""},
        {{"convert", "--to", "ogg", "--set", "ID3Tag.mood=calm", wav},
         "unknown setting \"ID3Tag.mood\""},
        {{"convert", "--to", "ogg", "--set", "MP3BitRate=fast", wav},
         "bad value \"fast\" for MP3BitRate"},
        {{"convert", "--to", "ogg", "--settings", "/nonexistent/options.ini", wav},
         "'/nonexistent/options.ini' given to '--settings'"},
        {{"convert", "--to", "ogg", "--out", "", wav}, "option '--out' needs a folder"},
        {{"convert", "--to", "ogg", "-j", "0", wav}, "invalid value '0' for '-j'"},
        {{"convert", "--to", "ogg", "--jobs=2x", wav}, "invalid value '2x' for '--jobs'"},
        {{"convert", "--to", "ogg", "-j0", wav}, "invalid value '0' for '-j'"},
        {{"convert", "--to", "ogg", "-qx", wav}, "unknown option '-x' for 'convert'"},
        {{"convert", "--to", "ogg", "--json", "-q0", wav}, "'--json' and '-0' cannot be combined"},
        {{"info", "-b", "96", wav}, "unknown option '-b' for 'info'"},
        {{"settings", "--out", "x"}, "unknown option '--out' for 'settings'"},
    };
    ScopedFolder home;
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += arg + " ";
        const CliResult result = RunCli(c.args, home.path());
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << shown << "\n" << result.err;
        EXPECT_NE(result.err.find("Try 'sonaltix-cli --help'."), std::string::npos) << shown;
    }
}

// A short option takes its value attached too, as in "-j1" and "-b64".
TEST(CliUsage, ShortOptionValueMayBeAttached) {
    ScopedFolder home;
    const CliResult result = RunCli({"convert", "-q", "-j1", "-b64", "--all-pairs", "--to", "mp3",
                                     "--out", home.path(), Fixture("tone.wav").string()},
                                    home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const CliResult info = RunCli({"info", home.path() + "/tone.mp3"}, home.path());
    // 64 differs from the built-in MP3 rate of 128, so it shows that the attached value was used.
    EXPECT_NE(info.out.find("64 kbps"), std::string::npos) << info.out;
}

// Short options bundle as getopt takes them: flags one after another, and the first that takes a
// value takes the rest of the word, or the next word when the word ends with it.
TEST(CliUsage, ShortOptionsBundle) {
    ScopedFolder home;
    const std::string wav = Fixture("tone.wav").string();
    const fs::path out = home / "out";
    const CliResult dry =
        RunCli({"convert", "-qn", "--to", "ogg", "--out", out.string(), wav}, home.path());
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dry.err, "");         // -q
    // A dry run must not even create the output folder, which did not exist before.
    EXPECT_FALSE(fs::exists(out));  // -n
    // In -vj1 the flag v is followed by j with the value 1, and in -qb64 the flag q by b with the
    // value 64.
    const CliResult jobs = RunCli(
        {"convert", "-vj1", "-qb64", "--all-pairs", "--to", "mp3", "--out", home.path(), wav},
        home.path());
    EXPECT_EQ(jobs.exitCode, 0) << jobs.err;
    // The word ends with j, so its value is the next word, 2. The n matters here: no --out is
    // given, and a real conversion would write its target beside the shared fixture.
    const CliResult split = RunCli({"convert", "-qnj", "2", "--to", "ogg", wav}, home.path());
    EXPECT_EQ(split.exitCode, 0) << split.err;
    const CliResult info = RunCli({"info", home.path() + "/tone.mp3"}, home.path());
    EXPECT_NE(info.out.find("64 kbps"), std::string::npos) << info.out;
}

// "--" ends the options, so a file whose name starts with a dash can still be named.
TEST(CliUsage, DoubleDashEndsTheOptions) {
    ScopedFolder home;
    const fs::path dashed = home / "-tone.wav";
    fs::copy_file(Fixture("tone.wav"), dashed);
    // The path is relative because an absolute one would begin with a slash and not with the dash
    // under test. The home is passed a second time so that the name is found there.
    const CliResult result = RunCli({"info", "--", "-tone.wav"}, home.path(), home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The rate follows from the format: 22050 Hz times 2 channels times 16 bits is 705600 bit/s,
    // listed as 705, so the fraction is cut off and not rounded.
    EXPECT_EQ(result.out, "-tone.wav\t00:00\t705 kbps\t22050 Hz\tStereo\n");
}

}  // namespace
}  // namespace sonalto::test
