#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

// A folder with a file that converts, one that is not audio, and one whose name holds a tab and
// a newline.
fs::path MixedFolder(const ScopedFolder& home) {
    const fs::path folder = home / "mixed";
    fs::create_directories(folder);
    fs::copy_file(Fixture("tone.wav"), folder / "a.wav");
    // The .wav extension gets this file into the batch, and it fails only when its content is
    // read.
    fs::copy_file(Fixture("not-audio.wav"), folder / "b.wav");
    // Tab and newline are also what separates fields and lines in the plain output, so this name
    // shows whether each format keeps its records apart.
    fs::copy_file(Fixture("tone.wav"), folder / "c\td\ne.wav");
    return folder;
}

// --json: one object per line, every field present, names with tabs and newlines intact.
TEST(CliOutput, JsonGivesOneObjectPerFile) {
    ScopedFolder home;
    const fs::path folder = MixedFolder(home);
    const CliResult result = RunCli(
        {"convert", "-q", "--defaults", "--json", "--to", "ogg", folder.string()}, home.path());
    // One failed file is enough for exit code 1, although the other two convert.
    EXPECT_EQ(result.exitCode, 1);
    const std::string f = folder.string();
    // These are only the beginnings of the lines. The first two stop right before the value of
    // "seconds", which differs from run to run; the third stops after its target.
    const std::string expected[] = {
        "{\"source\": \"" + f +
            "/a.wav\", \"status\": \"converted\", \"statusText\": "
            "\"a.ogg\", \"target\": \"" +
            f +
            "/a.ogg\", \"reason\": \"\", \"warnings\": [], "
            "\"audioSeconds\": 0.200, \"seconds\": ",
        "{\"source\": \"" + f +
            "/b.wav\", \"status\": \"failed\", \"statusText\": "
            "\"Conversion Failure\", \"target\": \"\", \"reason\": \"not a readable WAV file\", "
            "\"warnings\": [], \"audioSeconds\": 0.000, \"seconds\": ",
        "{\"source\": \"" + f +
            "/c\\td\\ne.wav\", \"status\": \"converted\", \"statusText\": "
            "\"c\\td\\ne.ogg\", \"target\": \"" +
            f + "/c\\td\\ne.ogg\", ",
    };
    std::size_t at = 0;
    for (const std::string& start : expected) {
        // A raw newline can only be the end of an object here, because the one inside the third
        // name must be printed as an escape.
        const std::size_t end = result.out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << result.out;
        const std::string line = result.out.substr(at, end - at);
        EXPECT_TRUE(line.starts_with(start)) << line;
        EXPECT_TRUE(line.ends_with("}")) << line;
        at = end + 1;
    }
    // After three lines nothing may be left over, so a fourth object or trailing text fails the
    // test.
    EXPECT_EQ(at, result.out.size());
}

// -0 ends each line with a NUL for xargs -0; the summary goes to standard error unless -q. A tab
// or newline in a name is escaped there too, so that the fields stay apart.
TEST(CliOutput, NulSeparatedLinesAndTheSummary) {
    ScopedFolder home;
    const fs::path folder = MixedFolder(home);
    const CliResult result =
        RunCli({"convert", "--defaults", "-0", "--to", "ogg", folder.string()}, home.path());
    EXPECT_EQ(result.exitCode, 1);
    const std::string f = folder.string();
    EXPECT_EQ(result.out, f + "/a.wav\ta.ogg\t" + f + "/a.ogg" + std::string(1, '\0') + f +
                              "/b.wav\tConversion Failure\t\tnot a readable WAV file" +
                              std::string(1, '\0') + f + "/c\\td\\ne.wav\tc\\td\\ne.ogg\t" + f +
                              "/c\\td\\ne.ogg" + std::string(1, '\0'));
    EXPECT_NE(result.err.find("sonaltix-cli: Converted 2, skipped 0, failed 1 of 3 files; "
                              "0:00:00 of audio in 0:00:"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("x real time)\n"), std::string::npos) << result.err;
}

// A level change that clips says how many samples it clipped: in the JSON line, and with -v on
// standard error; a level change that does not clip says nothing.
TEST(CliOutput, ClippingIsReportedAsAWarning) {
    struct Case {
        const char* level;
        bool clips;
    };
    for (const Case c : {Case{"3000", true}, Case{"50", false}}) {
        SCOPED_TRACE(c.level);
        ScopedFolder home;
        const fs::path wav = home / "tone.wav";
        fs::copy_file(Fixture("tone.wav"), wav);
        const CliResult json = RunCli({"convert", "-q", "--defaults", "--json", "--to", "ogg",
                                       "--level", c.level, wav.string()},
                                      home.path());
        // Clipping is a warning and not a failure, so both levels exit 0.
        EXPECT_EQ(json.exitCode, 0) << json.err;
        // The search starts after the number of samples, which is not fixed here. The closing
        // quote and bracket tie the text to the end of the warnings array.
        const std::size_t warning = json.out.find(" samples clipped by the level change\"]");
        EXPECT_EQ(warning != std::string::npos, c.clips) << json.out;
        EXPECT_EQ(json.out.find("\"warnings\": []") != std::string::npos, !c.clips);

        // Clears the first run's target so that the second run starts from the same folder
        // content.
        fs::remove(home / "tone.ogg");
        const CliResult verbose =
            RunCli({"convert", "-v", "--defaults", "--to", "ogg", "--level", c.level, wav.string()},
                   home.path());
        EXPECT_EQ(verbose.err.find(wav.string() + ": warning: ") != std::string::npos, c.clips)
            << verbose.err;
    }
}

// A dry run prints what the real run prints and writes nothing, not even folders.
TEST(CliOutput, DryRunPrintsTheRealRunsLinesAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    // OUT stands for a path that is known only once a row has its own home. The files made below
    // create clashes on purpose: to OGG, both files in sub aim at the name a.ogg, and to WAV,
    // a.ogg aims at the a.wav that is already there. Under the new output folder no a.ogg exists
    // yet, so the dry run has to account for targets it has only planned.
    const Case cases[] = {
        {"beside the sources", {"--to", "ogg"}},
        {"into new mirrored folders", {"--to", "ogg", "--out", "OUT", "--mirror"}},
        {"existing targets skipped", {"--to", "wav", "--if-exists", "skip"}},
        {"pair without a route", {"--to", "mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFolder home;
        const fs::path folder = home / "music";
        fs::create_directories(folder / "sub");
        fs::copy_file(Fixture("tone.wav"), folder / "sub" / "a.wav");
        fs::copy_file(Fixture("tone.ogg"), folder / "b.ogg");
        fs::copy_file(Fixture("tone.ogg"), folder / "sub" / "a.ogg");
        std::vector<std::string> options{"convert", "-q", "--defaults"};
        for (const std::string& option : c.options) {
            options.push_back(option == "OUT" ? home / "out" : option);
        }
        options.push_back(folder.string());
        std::vector<std::string> dry = options;
        // Goes in after the first element, so that convert stays the first argument.
        dry.insert(dry.begin() + 1, "--dry-run");

        // The dry run has to come first, since the real run's targets would change what it finds.
        const CliResult planned = RunCli(dry, home.path());
        // Checked separately because the list below names files only and would not show an empty
        // folder.
        EXPECT_FALSE(fs::exists(home / "out"));
        EXPECT_EQ(ListFiles(home.path()),
                  (std::vector<std::string>{"music/b.ogg", "music/sub/a.ogg", "music/sub/a.wav"}));
        const CliResult real = RunCli(options, home.path());
        EXPECT_EQ(planned.out, real.out);
        EXPECT_EQ(planned.exitCode, real.exitCode);
    }
}

// SIGHUP (a closed terminal) ends the run as SIGTERM does: exit 129, no temporary file left.
TEST(CliOutput, HangUpRemovesTheTemporaryFileAndExits129) {
    ScopedFolder home;
    const fs::path folder = home / "long";
    fs::create_directories(folder);
    const fs::path wav = folder / "long.wav";
    // A minute of noise keeps the encoder busy long enough for the signal to arrive before it
    // finishes.
    WriteNoiseWav(wav, 44100, 2, 60.0);
    CliProcess cli({"convert", "--defaults", "--to", "ogg", wav.string()}, home.path());
    // Two entries mean the source and the file being written. The loop gives up after 600 waits of
    // 50 ms, about 30 seconds, and the assertion after it turns that into a failure.
    for (int attempt = 0; attempt < 600 && FolderEntries(folder).size() < 2; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(FolderEntries(folder).size(), 2u);
    cli.Signal(SIGHUP);
    const CliResult result = cli.Wait();
    // 129 is 128 plus signal number 1. The positive code also shows that the program handled the
    // signal and exited by itself; a process killed by a signal is reported with a negative
    // number.
    EXPECT_EQ(result.exitCode, 129) << result.err;
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"long.wav"});
}

// On a terminal, Ctrl+C clears the progress display as a normal finish does: nothing of it is
// left after the last erase, only the summary.
TEST(CliOutput, InterruptClearsTheProgressDisplay) {
    ScopedFolder home;
    const fs::path folder = home / "long";
    fs::create_directories(folder);
    const fs::path wav = folder / "long.wav";
    WriteNoiseWav(wav, 44100, 2, 60.0);
    // The last argument makes standard error a pseudo-terminal, without which no progress display
    // is drawn.
    CliProcess cli({"convert", "--defaults", "--to", "ogg", wav.string()}, home.path(), true);
    for (int attempt = 0; attempt < 600 && FolderEntries(folder).size() < 2; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(FolderEntries(folder).size(), 2u);
    // The display must have been drawn before the interrupt, or there would be nothing to clear.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few redraws
    cli.Signal(SIGINT);
    const CliResult result = cli.Wait();
    // 128 plus 2, the number of SIGINT.
    EXPECT_EQ(result.exitCode, 130);
    // Carriage return followed by the terminal sequence that erases to the end of the line, four
    // characters in all, hence the + 4 below. Searching from the end finds the last erase.
    const std::size_t erased = result.err.rfind("\r\033[K");
    ASSERT_NE(erased, std::string::npos) << result.err;
    const std::string after = result.err.substr(erased + 4);
    EXPECT_TRUE(
        after.starts_with("sonaltix-cli: Converted 0, skipped 0, failed 0, cancelled 1 of "
                          "1 files"))
        << after;
    // Terminal sequences like the erase contain this bracket and the summary does not, so none may
    // follow the last erase.
    EXPECT_EQ(after.find('['), std::string::npos) << after;
}

}  // namespace
}  // namespace sonalto::test
