#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "base/usable_cores.h"
#include "cli/cli_test_support.h"
#include "convert/status_text.h"

namespace sonalto::test {
namespace {

std::string Line(const fs::path& source, const std::string& status, const fs::path& target) {
    return source.string() + "\t" + status + "\t" + target.string() + "\n";
}

// A folder of 200 files prints 200 lines in the folder search's order; the same files named
// again on the command line are not converted twice.
TEST(CliBatch, FolderOfTwoHundredFilesPrintsTwoHundredLines) {
    ScopedFolder home;
    const fs::path folder = home / "many";
    fs::create_directories(folder);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "t%03d", i);
        fs::copy_file(Fixture("tone.ogg"), folder / (std::string(name) + ".ogg"));
    }
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "t%03d", i);
        const fs::path source = folder / (std::string(name) + ".ogg");
        const std::string target = std::string(name) + ".wav";
        expected += Line(source, target, folder / target);
    }
    const CliResult result =
        RunCli({"convert", "-q", "--to", "wav", folder.string(), (folder / "t007.ogg").string()},
               home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(FolderEntries(folder).size(), 400u);
}

// A file that cannot be read fails on its own line; the files around it convert.
TEST(CliBatch, BrokenFileFailsItsLineAndTheOthersConvert) {
    ScopedFolder home;
    const fs::path folder = home / "mixed";
    fs::create_directories(folder);
    fs::copy_file(Fixture("tone.wav"), folder / "a.wav");
    fs::copy_file(Fixture("not-audio.wav"), folder / "b.wav");
    fs::copy_file(Fixture("tone.wav"), folder / "c.wav");
    const CliResult result = RunCli({"convert", "--to", "ogg", folder.string()}, home.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              Line(folder / "a.wav", "a.ogg", folder / "a.ogg") +
                  Line(folder / "b.wav", "Conversion Failure", "\tnot a readable WAV file") +
                  Line(folder / "c.wav", "c.ogg", folder / "c.ogg"));
    EXPECT_EQ(FolderEntries(folder),
              (std::vector<std::string>{"a.ogg", "a.wav", "b.wav", "c.ogg", "c.wav"}));
}

// Arguments that give no file: a missing path or an unsupported file is named on standard
// error and makes the exit status 1; with nothing at all to convert the run says so.
TEST(CliBatch, ArgumentsWithoutFilesAreNamed) {
    ScopedFolder home;
    const fs::path empty = home / "empty";
    fs::create_directories(empty);
    const fs::path missing = home / "missing";
    const std::string text = Fixture("make-fixtures.sh");

    const CliResult nothing = RunCli({"convert", "--to", "ogg", empty.string()}, home.path());
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, "sonaltix-cli: There aren't files in list.\n");

    const fs::path wav = home / "tone.wav";
    fs::copy_file(Fixture("tone.wav"), wav);
    const CliResult some =
        RunCli({"convert", "--to", "ogg", missing.string(), text, wav.string()}, home.path());
    EXPECT_EQ(some.exitCode, 1);
    EXPECT_EQ(some.out, Line(wav, "tone.ogg", home / "tone.ogg"));
    EXPECT_NE(some.err.find("'" + missing.string() + "': no such file or folder"),
              std::string::npos);
    EXPECT_NE(some.err.find("'" + text + "': not a supported audio file"), std::string::npos);

    const CliResult quiet = RunCli({"convert", "-q", "--to", "ogg", missing.string()}, home.path());
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_EQ(quiet.err, "");
}

// Waits until the conversion has created its work file beside the target.
bool WaitForWorkFile(const fs::path& folder, std::size_t filesBefore) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (FolderEntries(folder).size() > filesBefore) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A minute of noise and a short tone in `folder`, converted in that order.
std::pair<fs::path, fs::path> LongAndShortWav(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path longWav = folder / "a-long.wav";
    WriteNoiseWav(longWav, 44100, 2, 60.0);
    const fs::path shortWav = folder / "b-short.wav";
    fs::copy_file(Fixture("tone.wav"), shortWav);
    return {longWav, shortWav};
}

// Ctrl+C stops the file in hand at its next chunk: it shows "Cancelled", its partial target is
// removed, the files after it keep an empty status, and the exit status is 130. One job: the
// files convert one at a time.
TEST(CliBatch, InterruptLeavesNoPartialTargetAndExits130) {
    for (const char* target : {"ogg", "opus"}) {
        SCOPED_TRACE(target);
        ScopedFolder home;
        const fs::path folder = home / "long";
        const auto [longWav, shortWav] = LongAndShortWav(folder);

        CliProcess cli({"convert", "-j", "1", "--to", target, longWav.string(), shortWav.string()},
                       home.path());
        ASSERT_TRUE(WaitForWorkFile(folder, 2));
        cli.Signal(SIGINT);
        const CliResult result = cli.Wait();

        EXPECT_EQ(result.exitCode, 130) << result.err;
        EXPECT_EQ(result.out, Line(longWav, "Cancelled", "") + Line(shortWav, "", ""));
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"a-long.wav", "b-short.wav"}));
    }
}

// With two jobs the short file converts beside the long one; Ctrl+C then stops the long one, and
// the lines still come out in the files' order.
TEST(CliBatch, InterruptWithTwoJobsKeepsWhatFinishedAndPrintsInOrder) {
    ScopedFolder home;
    const fs::path folder = home / "long";
    const auto [longWav, shortWav] = LongAndShortWav(folder);

    CliProcess cli({"convert", "--jobs", "2", "--to", "ogg", longWav.string(), shortWav.string()},
                   home.path());
    for (int attempt = 0; attempt < 600 && !fs::exists(folder / "b-short.ogg"); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(folder / "b-short.ogg"));
    cli.Signal(SIGINT);
    const CliResult result = cli.Wait();

    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(result.out, Line(longWav, "Cancelled", "") +
                              Line(shortWav, "b-short.ogg", (folder / "b-short.ogg").string()));
    EXPECT_EQ(FolderEntries(folder),
              (std::vector<std::string>{"a-long.wav", "b-short.ogg", "b-short.wav"}));
}

// Several jobs print what one job prints.
TEST(CliBatch, TwoJobsPrintTheLinesOfOne) {
    std::string lines[2];
    for (int run = 0; run < 2; ++run) {
        ScopedFolder home;
        const fs::path folder = home / "music";
        fs::create_directories(folder);
        for (const char* name : {"tone.wav", "tone.ogg", "tone.mp3", "not-audio.wav"}) {
            fs::copy_file(Fixture(name), folder / name);
        }
        const CliResult result =
            RunCli({"convert", "--jobs", run == 0 ? "1" : "2", "--to", "ogg", folder.string()},
                   home.path());
        EXPECT_EQ(result.exitCode, 1);  // the file that is not audio
        std::string out = result.out;
        for (std::size_t at; (at = out.find(home.path())) != std::string::npos;) {
            out.replace(at, home.path().size(), "HOME");
        }
        lines[run] = out;
    }
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0].find("tone_2.ogg"), std::string::npos) << lines[0];
}

// Without -j the jobs follow the CPUs the program may run on, as taskset gives them, not the
// machine's count; the summary says how many ran.
TEST(CliBatch, DefaultJobsFollowTaskset) {
    ASSERT_TRUE(RequireTool("taskset"));
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(::sched_getaffinity(0, sizeof mask, &mask), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &mask)) cpus.push_back(cpu);
    }
    std::vector<std::pair<std::string, std::string>> runs{{std::to_string(cpus[0]), " on 1 job ("}};
    const std::optional<double> quota = CgroupCpuLimit();
    if (cpus.size() == 2 && (!quota || std::ceil(*quota) >= 2)) {
        runs.emplace_back(std::to_string(cpus[0]) + "," + std::to_string(cpus[1]), " on 2 jobs (");
    }
    for (const auto& [list, summary] : runs) {
        SCOPED_TRACE(list);
        ScopedFolder home;
        const fs::path config = home / ".config";
        fs::create_directories(config);
        std::vector<std::string> argv{"taskset", "-c", list, SONALTO_CLI, "convert", "--to", "wav"};
        for (const char* name : {"a.ogg", "b.ogg", "c.ogg"}) {
            fs::copy_file(Fixture("tone.ogg"), home / name);
            argv.push_back(home / name);
        }
        ProcessOptions options;
        options.environment = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", config}};
        ChildProcess cli(argv, options);
        const CliResult result = cli.Wait();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find(summary), std::string::npos) << result.err;
    }
}

// On a terminal, standard error shows the two progress lines; the result lines on standard
// output stay clean.
TEST(CliBatch, ProgressIsDrawnOnlyOnATerminal) {
    ScopedFolder home;
    const fs::path wav = home / "tone.wav";
    fs::copy_file(Fixture("tone.wav"), wav);
    CliProcess cli({"convert", "--to", "ogg", wav.string()}, home.path(), true);
    const CliResult result = cli.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Line(wav, "tone.ogg", home / "tone.ogg"));
    EXPECT_NE(result.err.find("Converting 1 of 1 file(s) to OGG..."), std::string::npos);
    EXPECT_NE(result.err.find("Converting tone.wav..."), std::string::npos);
    // The lower line tells the time elapsed.
    EXPECT_NE(result.err.find("file(s) to OGG...  0:00:0"), std::string::npos) << result.err;
    // The display is erased at the end: the summary follows a cleared line.
    EXPECT_NE(result.err.find("\r\033[Ksonaltix-cli: Converted 1, skipped 0, failed 0 of 1 files"),
              std::string::npos)
        << result.err;

    const fs::path second = home / "second.wav";
    fs::copy_file(Fixture("tone.wav"), second);
    CliProcess quiet({"convert", "-q", "--to", "ogg", second.string()}, home.path(), true);
    EXPECT_EQ(quiet.Wait().err, "");
}

// A terminal that cannot move the cursor gets plain lines of progress: no escape sequence, no
// carriage return. NO_COLOR changes nothing, as the display has no colour to leave out.
TEST(CliBatch, PlainProgressWithoutCursorMovement) {
    ScopedFolder home;
    const fs::path wav = home / "tone.wav";
    fs::copy_file(Fixture("tone.wav"), wav);
    const std::vector<std::vector<std::pair<std::string, std::string>>> environments = {
        {{"TERM", "dumb"}}, {{"TERM", ""}}, {{"TERM", "dumb"}, {"NO_COLOR", "1"}}};
    for (const auto& environment : environments) {
        CliProcess cli({"convert", "--to", "ogg", "--if-exists", "overwrite", wav.string()},
                       home.path(), true, {}, environment);
        const CliResult result = cli.Wait();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The terminal itself turns each newline into "\r\n"; no other carriage return is sent.
        std::string sent = result.err;
        for (std::size_t at = sent.find("\r\n"); at != std::string::npos; at = sent.find("\r\n"))
            sent.erase(at, 1);
        EXPECT_EQ(sent.find_first_of("\033\r"), std::string::npos) << result.err;
        EXPECT_NE(sent.find("] Converting 1 of 1 file(s) to OGG..."), std::string::npos)
            << result.err;
        EXPECT_NE(sent.find("\nsonaltix-cli: Converted 1, skipped 0, failed 0 of 1 files"),
                  std::string::npos)
            << result.err;
    }
}

}  // namespace
}  // namespace sonalto::test
