#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

std::string Line(const fs::path& source, const std::string& status, const fs::path& target) {
    return source.string() + "\t" + status + "\t" + target.string() + "\n";
}

// The lines without the reason a failed line carries after its third field; each failed line
// must carry one.
std::string WithoutReasons(const std::string& out) {
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        std::size_t third = line.find('\t');
        if (third != std::string::npos) third = line.find('\t', third + 1);
        const std::size_t reason =
            third == std::string::npos ? std::string::npos : line.find('\t', third + 1);
        if (line.find("\tConversion Failure\t") != std::string::npos) {
            EXPECT_NE(reason, std::string::npos) << "no reason: " << line;
            if (reason != std::string::npos) {
                EXPECT_LT(reason + 1, line.size()) << line;
            }
        }
        kept += line.substr(0, reason) + "\n";
        start = end + 1;
    }
    return kept;
}

fs::path TagFixture(const std::string& name) {
    return fs::path(SONALTO_FIXTURES) / "tags" / name;
}

// Runs the command line with the write-fault library preloaded (see write_fault_preload.c).
CliResult RunWithFaults(const std::vector<std::string>& args, const fs::path& home,
                        Environment faults) {
    // The sanitizer runtime wants to be first among the loaded libraries; the preloaded one
    // carries no sanitizer code, so the order does not matter here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    faults.emplace_back("ASAN_OPTIONS",
                        std::string(asan ? asan : "") + ":verify_asan_link_order=0");
    faults.emplace_back("LD_PRELOAD", SONALTO_WRITE_FAULT_PRELOAD);
    return CliProcess(args, home, false, {}, faults).Wait();
}

// A write fails part way through one file: that file fails, the target it would have replaced
// keeps its content, no temporary file is left, the source is untouched, and the next file of
// the batch converts.
TEST(CliFaults, AFailedWriteFailsOnlyItsFile) {
    enum class Where { Middle, FirstBytes, LastBytes, Flush };
    struct Case {
        const char* what;
        fs::path source;
        const char* to;
        const char* error;
        Where where;
        int bytes;  // FirstBytes: bytes written before the fault; LastBytes: bytes left out
    };
    const Case cases[] = {
        {"I/O error in the middle of a WAV target", Fixture("tone.ogg"), "wav", "EIO",
         Where::Middle, 0},
        {"full disk in the WAV header's size patch", Fixture("tone.ogg"), "wav", "ENOSPC",
         Where::LastBytes, 0},
        {"I/O error in the middle of an OGG target", Fixture("tone.wav"), "ogg", "EIO",
         Where::Middle, 0},
        {"I/O error in the middle of an MP3 target", Fixture("tone.ogg"), "mp3", "EIO",
         Where::Middle, 0},
        {"full disk in the ID3v2 tag at the start", TagFixture("mixed-case-comments.ogg"), "mp3",
         "ENOSPC", Where::FirstBytes, 20},
        {"full disk in the ID3v1 block at the end", TagFixture("mixed-case-comments.ogg"), "mp3",
         "ENOSPC", Where::LastBytes, 64},
        {"I/O error when the file is flushed to disk", Fixture("tone.ogg"), "wav", "EIO",
         Where::Flush, 0},
        {"I/O error in the middle of a FLAC target", Fixture("tone.wav"), "flac", "EIO",
         Where::Middle, 0},
        {"full disk in a FLAC target's metadata", TagFixture("mixed-case-comments.ogg"), "flac",
         "ENOSPC", Where::FirstBytes, 20},
        {"I/O error when a FLAC target is flushed", Fixture("tone.ogg"), "flac", "EIO",
         Where::Flush, 0},
        {"I/O error in the middle of an Opus target", Fixture("tone.wav"), "opus", "EIO",
         Where::Middle, 0},
        {"full disk in an Opus target's header pages", TagFixture("mixed-case-comments.ogg"),
         "opus", "ENOSPC", Where::FirstBytes, 20},
        {"full disk in an Opus target's last page", Fixture("tone.ogg"), "opus", "ENOSPC",
         Where::LastBytes, 16},
        {"I/O error when an Opus target is flushed to disk", Fixture("tone.ogg"), "opus", "EIO",
         Where::Flush, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFolder home;
        const fs::path root = home.path();
        const std::string ext = c.source.extension().string();
        const fs::path a = root / ("src/a" + ext);
        const fs::path b = root / ("src/b" + ext);
        fs::create_directories(root / "src");
        fs::copy_file(c.source, a);
        fs::copy_file(c.source, b);
        const std::string targetName = std::string("a.") + c.to;
        const fs::path out = root / "out";

        // The size of the finished file, from a run without faults.
        const CliResult clean =
            RunCli({"convert", "-q", "--to", c.to, "--out", (root / "clean").string(), a.string()},
                   home.path());
        ASSERT_EQ(clean.exitCode, 0) << clean.err;
        const auto size = static_cast<long long>(fs::file_size(root / "clean" / targetName));

        Environment faults{{"SONALTO_FAULT_PATH", "/out/.a."}, {"SONALTO_FAULT_ERRNO", c.error}};
        if (c.where == Where::Middle)
            faults.emplace_back("SONALTO_FAULT_AFTER", std::to_string(size / 2));
        if (c.where == Where::FirstBytes)
            faults.emplace_back("SONALTO_FAULT_AFTER", std::to_string(c.bytes));
        if (c.where == Where::LastBytes) {
            faults.emplace_back("SONALTO_FAULT_AFTER", std::to_string(size - c.bytes));
        }
        if (c.where == Where::Flush) faults.emplace_back("SONALTO_FAULT_FSYNC", "1");
        WriteFile(out / targetName, "the earlier target");

        const CliResult result =
            RunWithFaults({"convert", "-q", "-j", "1", "--to", c.to, "--out", out.string(),
                           "--if-exists", "overwrite", a.string(), b.string()},
                          home.path(), faults);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        const std::string bTarget = std::string("b.") + c.to;
        EXPECT_EQ(WithoutReasons(result.out),
                  Line(a, "Conversion Failure", "") + Line(b, bTarget, out / bTarget));
        EXPECT_EQ(ReadFile(out / targetName), "the earlier target");
        EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{targetName, bTarget}));
        EXPECT_EQ(fs::file_size(out / bTarget), static_cast<std::uintmax_t>(size));
        EXPECT_EQ(ReadFile(a), ReadFile(c.source));
    }
}

// A byte of the temporary target goes to the disk inverted, silently, as bad hardware corrupts a
// file: the check that decodes the finished target catches it before the rename, so the file
// fails with the reason, the target it would have replaced keeps its content and no temporary
// file is left. Without the check the corrupted file would have been put in place.
TEST(CliFaults, ACorruptedTargetFailsItsVerification) {
    const struct {
        const char* what;
        fs::path source;
        const char* to;
        const char* verify;  // the option given, or "" for the default (WAV targets)
        const char* reason;  // the start of the reason, or "" when the file must convert
    } cases[] = {
        {"WAV target, verified by default", Fixture("tone.ogg"), "wav", "",
         "the target does not verify: its samples differ from those written"},
        {"OGG target with --verify", Fixture("tone.wav"), "ogg", "--verify",
         "the target does not verify: "},
        {"MP3 target with --verify", Fixture("tone.ogg"), "mp3", "--verify",
         "the target does not verify: "},
        {"Opus target with --verify", Fixture("tone.wav"), "opus", "--verify",
         "the target does not verify: "},
        {"WAV target with --no-verify", Fixture("tone.ogg"), "wav", "--no-verify", ""},
        // libFLAC's own check decodes frames in memory; the file on disk is read back here.
        {"FLAC target, verified by default", Fixture("tone.ogg"), "flac", "",
         "the target does not verify: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFolder home;
        const fs::path root = home.path();
        const fs::path a = root / ("src/a" + c.source.extension().string());
        fs::create_directories(root / "src");
        fs::copy_file(c.source, a);
        const std::string targetName = std::string("a.") + c.to;
        const CliResult clean =
            RunCli({"convert", "-q", "--to", c.to, "--out", (root / "clean").string(), a.string()},
                   home.path());
        ASSERT_EQ(clean.exitCode, 0) << clean.err;
        const auto size = static_cast<long long>(fs::file_size(root / "clean" / targetName));

        const fs::path out = root / "out";
        WriteFile(out / targetName, "the earlier target");
        std::vector<std::string> args = {"convert", "-q",         "--to",        c.to,
                                         "--out",   out.string(), "--if-exists", "overwrite"};
        if (*c.verify != '\0') args.push_back(c.verify);
        args.push_back(a.string());
        const CliResult result = RunWithFaults(args, home.path(),
                                               {{"SONALTO_FAULT_PATH", "/out/.a."},
                                                {"SONALTO_FAULT_AFTER", std::to_string(size / 2)},
                                                {"SONALTO_FAULT_FLIP", "1"}});
        EXPECT_EQ(FolderEntries(out), std::vector<std::string>{targetName});
        if (*c.reason == '\0') {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_NE(ReadFile(out / targetName), ReadFile(root / "clean" / targetName));
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_EQ(WithoutReasons(result.out), Line(a, "Conversion Failure", ""));
        EXPECT_NE(result.out.find(std::string("\t") + c.reason), std::string::npos) << result.out;
        EXPECT_EQ(ReadFile(out / targetName), "the earlier target");
    }
}

// With several jobs a worker goes on to the next file while the last one is flushed to disk and
// moved onto its name: a flush that fails still fails its file (the earlier target stays, no
// temporary file is left), and the files around it convert.
TEST(CliFaults, AFailedFlushFailsItsFileWhenFlushesOverlapTheNextFile) {
    ScopedFolder home;
    const fs::path root = home.path();
    const fs::path out = root / "out";
    std::vector<std::string> args{"convert", "-j", "2",           "--to",     "wav",
                                  "--out",   out,  "--if-exists", "overwrite"};
    std::string expected;
    std::vector<std::string> targets;
    for (const char* stem : {"a", "b", "c", "d", "e"}) {
        const fs::path source = root / "src" / (std::string(stem) + ".ogg");
        fs::create_directories(source.parent_path());
        fs::copy_file(Fixture("tone.ogg"), source);
        args.push_back(source);
        const std::string target = std::string(stem) + ".wav";
        targets.push_back(target);
        expected += std::string(stem) == "b" ? Line(source, "Conversion Failure", "")
                                             : Line(source, target, out / target);
    }
    WriteFile(out / "b.wav", "the earlier target");
    const CliResult result = RunWithFaults(
        args, root, {{"SONALTO_FAULT_PATH", "/out/.b."}, {"SONALTO_FAULT_FSYNC", "1"}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(WithoutReasons(result.out), expected);
    EXPECT_NE(result.out.find("\tcannot put the target in place: Input/output error\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(ReadFile(out / "b.wav"), "the earlier target");
    EXPECT_EQ(FolderEntries(out), targets);
}

// A long OGG file to WAV is written by two cores at once, each at its place in the file and
// each tallying what it writes: a full disk part way, or a byte corrupted on its way to the disk
// in either stretch (found by the check of the target, on by default), still fails the file and
// leaves nothing behind.
TEST(CliFaults, AFaultFailsALongFileWrittenByTwoCores) {
    ASSERT_TRUE(RequireTool("oggenc"));
    ScopedFolder home;
    const fs::path root = home.path();
    const fs::path wav = root / "long.wav";
    const fs::path ogg = root / "src" / "long.ogg";
    fs::create_directories(ogg.parent_path());
    WriteNoiseWav(wav, 44100, 2, 30.0);
    ASSERT_EQ(RunCommand("oggenc -Q -q 0 -o " + ShellQuote(ogg) + " " + ShellQuote(wav)).exitCode,
              0);
    const struct {
        const char* what;
        Environment faults;
        const char* reason;
    } cases[] = {
        {"a full disk",
         {{"SONALTO_FAULT_AFTER", std::to_string(44100 * 4 * 20)},
          {"SONALTO_FAULT_ERRNO", "ENOSPC"}},
         "the disk is full"},
        {"a byte flipped among the first written",
         {{"SONALTO_FAULT_AFTER", std::to_string(44100 * 4 * 3)}, {"SONALTO_FAULT_FLIP", "1"}},
         "the target does not verify: its samples differ from those written"},
        {"a byte flipped among the last written",
         {{"SONALTO_FAULT_AFTER", std::to_string(44100 * 4 * 27)}, {"SONALTO_FAULT_FLIP", "1"}},
         "the target does not verify: its samples differ from those written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = root / "out";
        fs::remove_all(out);
        fs::create_directories(out);
        Environment faults = c.faults;
        faults.emplace_back("SONALTO_FAULT_PATH", "/out/.long.");
        const CliResult result =
            RunWithFaults({"convert", "-j", "2", "--to", "wav", "--out", out, ogg}, root, faults);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_EQ(result.out, ogg.string() + "\tConversion Failure\t\t" + c.reason + "\n");
        EXPECT_TRUE(FolderEntries(out).empty());
    }
}

// Waits until the conversion writes into its temporary file: a non-empty file in `folder` whose
// name starts with `prefix` (the empty one the planning's creation probe makes and removes at
// once does not count).
bool WaitForWork(const fs::path& folder, const std::string& prefix) {
    for (int attempt = 0; attempt < 1200; ++attempt) {
        for (const std::string& name : FolderEntries(folder)) {
            std::error_code error;
            if (name.starts_with(prefix) && fs::file_size(folder / name, error) > 0) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// Half a minute of noise, which takes the encoder long enough to act while it converts.
fs::path LongWav(const fs::path& file) {
    fs::create_directories(file.parent_path());
    WriteNoiseWav(file, 44100, 2, 30.0);
    return file;
}

// A batch of two sources under root/src, a long a.wav and a short b.wav, and an empty output
// folder root/out.
struct TwoSources {
    fs::path a, b, out;
};
TwoSources MakeTwoSources(const fs::path& root) {
    TwoSources sources{LongWav(root / "src/a.wav"), root / "src/b.wav", root / "out"};
    fs::copy_file(Fixture("tone.wav"), sources.b);
    fs::create_directories(sources.out);
    return sources;
}

// The output folder disappears while the first file converts: that file fails without a
// target, and so does the next one, whose target was planned while the folder was there; the
// folder is not made again behind the user's back.
TEST(CliFaults, OutputFolderRemovedDuringTheBatch) {
    ScopedFolder home;
    const fs::path root = home.path();
    const auto [a, b, out] = MakeTwoSources(root);

    CliProcess cli(
        {"convert", "-q", "-j", "1", "--to", "ogg", "--out", out.string(), a.string(), b.string()},
        home.path());
    ASSERT_TRUE(WaitForWork(out, ".a.ogg."));
    fs::remove_all(out);
    const CliResult result = cli.Wait();

    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(WithoutReasons(result.out),
              Line(a, "Conversion Failure", "") + Line(b, "Conversion Failure", ""));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(FolderEntries(root / "src"), (std::vector<std::string>{"a.wav", "b.wav"}));
}

// The output folder turns read-only while the first file converts (a read-only bind mount over
// it, which needs root): that file fails, and so does the next one, whose target was planned
// while the folder could still be written; nothing appears under a target's name.
TEST(CliFaults, OutputFolderMadeReadOnlyDuringTheBatch) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    ScopedFolder home;
    const fs::path root = home.path();
    const auto [a, b, out] = MakeTwoSources(root);
    WriteFile(out / "a.ogg", "the earlier target");

    CliProcess cli({"convert", "-q", "-j", "1", "--to", "ogg", "--out", out.string(), "--if-exists",
                    "overwrite", a.string(), b.string()},
                   home.path());
    ASSERT_TRUE(WaitForWork(out, ".a.ogg."));
    ASSERT_EQ(::mount(out.c_str(), out.c_str(), nullptr, MS_BIND, nullptr), 0);
    const bool readOnly =
        ::mount(nullptr, out.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    const CliResult result = cli.Wait();
    const std::vector<std::string> seen = FolderEntries(out);
    ::umount2(out.c_str(), MNT_DETACH);
    ASSERT_TRUE(readOnly);

    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(WithoutReasons(result.out),
              Line(a, "Conversion Failure", "") + Line(b, "Conversion Failure", ""));
    EXPECT_EQ(ReadFile(out / "a.ogg"), "the earlier target");
    // A read-only folder cannot lose the temporary file either: it stays hidden and unfinished,
    // never under the target's name.
    for (const std::string& name : seen) {
        EXPECT_TRUE(name == "a.ogg" || name.starts_with(".a.ogg.")) << name;
    }
}

// The source changes under the converter: deleted or replaced, the open file still holds the
// data the conversion started with, and the target is complete; cut short, the file fails.
TEST(CliFaults, SourceChangedDuringConversion) {
    enum class Change { Deleted, Replaced, Truncated };
    struct Case {
        const char* what;
        Change change;
        const char* status;
    };
    const Case cases[] = {
        {"deleted", Change::Deleted, "a.ogg"},
        {"replaced", Change::Replaced, "a.ogg"},
        {"truncated", Change::Truncated, "Conversion Failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFolder home;
        const fs::path root = home.path();
        const fs::path a = LongWav(root / "src/a.wav");
        const fs::path out = root / "out";
        fs::create_directories(out);
        CliProcess cli({"convert", "-q", "--to", "ogg", "--out", out.string(), a.string()},
                       home.path());
        ASSERT_TRUE(WaitForWork(out, ".a.ogg."));
        switch (c.change) {
            case Change::Deleted:
                fs::remove(a);
                break;
            case Change::Replaced:
                fs::copy_file(Fixture("tone.wav"), root / "src/new.wav");
                fs::rename(root / "src/new.wav", a);
                break;
            case Change::Truncated:
                fs::resize_file(a, 1000);
                break;
        }
        const CliResult result = cli.Wait();
        const bool converted = c.change != Change::Truncated;
        EXPECT_EQ(result.exitCode, converted ? 0 : 1) << result.err;
        EXPECT_EQ(WithoutReasons(result.out),
                  Line(a, c.status, converted ? out / "a.ogg" : fs::path()));
        EXPECT_EQ(FolderEntries(out),
                  converted ? std::vector<std::string>{"a.ogg"} : std::vector<std::string>{});
        if (converted) {
            EXPECT_EQ(Ffprobe(out / "a.ogg", "format=duration").substr(0, 2), "30");
        }
    }
}

// A run killed in the middle of a file leaves no target, only its hidden temporary file. The
// next run of the same batch converts every file to its own name and leaves that file alone:
// it cannot tell a stale one from one another process is writing right now.
TEST(CliFaults, KilledRunLeavesNoTargetAndTheNextRunConverts) {
    ScopedFolder home;
    const fs::path root = home.path();
    const auto [a, b, out] = MakeTwoSources(root);
    const std::vector<std::string> args = {
        "convert", "-q", "-j", "1", "--to", "ogg", "--out", out.string(), a.string(), b.string()};
    {
        CliProcess cli(args, home.path());
        ASSERT_TRUE(WaitForWork(out, ".a.ogg."));
        cli.Signal(SIGKILL);
        EXPECT_EQ(cli.Wait().exitCode, -SIGKILL);
    }
    const std::vector<std::string> left = FolderEntries(out);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".a.ogg.")) << left[0];

    const CliResult again = RunCli(args, home.path());
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, Line(a, "a.ogg", out / "a.ogg") + Line(b, "b.ogg", out / "b.ogg"));
    EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{left[0], "a.ogg", "b.ogg"}));
}

}  // namespace
}  // namespace sonalto::test

namespace sonalto::test {
namespace {

// A source far below every MPEG rate (1 Hz) is resampled by LAME to 8 kHz: the flush's padding
// grows by that factor, and the target still comes out whole.
TEST(CliFaults, AOneHertzSourceConvertsToMp3) {
    ASSERT_TRUE(RequireTool("sox"));
    ASSERT_TRUE(RequireTool("ffprobe"));
    ScopedFolder home;
    const std::string source = home / "one.wav";
    ASSERT_EQ(
        RunCommand("sox -n -r 1 -c 1 -b 16 " + ShellQuote(source) + " synth 20 sine 0.1").exitCode,
        0);
    const CliResult result = RunCli(
        {"convert", "--defaults", "--all-pairs", "--to", "mp3", "--out", home / "out", source},
        home.path());
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(Ffprobe(home / "out/one.mp3", "stream=sample_rate"), "8000");
}

// An output folder that may be written but not read (mode 0300) cannot be opened to flush it:
// the target is complete and reported converted, with a warning that says so.
TEST(CliFaults, AWriteOnlyOutputFolderGivesACompleteTargetWithAWarning) {
    ASSERT_TRUE(RequireTool("setpriv"));
    ScopedFolder home;
    const std::string source = home / "tone.wav";
    fs::copy_file(Fixture("tone.wav"), source);
    const std::string out = home.MakeFolder("out");
    // The rights of a folder do not bind root: the program runs as an ordinary user.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(RunCommand("chown -R 65534:65534 " + ShellQuote(home.path())).exitCode, 0);
    }
    fs::permissions(home.path(), fs::perms::owner_all | fs::perms::others_exec);
    ASSERT_EQ(::chmod(out.c_str(), 0300), 0);
    std::vector<std::string> argv;
    if (root) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    for (const std::string& arg :
         {std::string(SONALTO_CLI), std::string("convert"), std::string("-v"),
          std::string("--defaults"), std::string("--to"), std::string("ogg"), std::string("--out"),
          out, source}) {
        argv.push_back(arg);
    }
    ProcessOptions options;
    options.environment = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home / "config"}};
    const CommandResult result = ChildProcess(argv, options).Wait();
    ::chmod(out.c_str(), 0700);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.out, source + "\ttone.ogg\t" + out + "/tone.ogg\n");
    EXPECT_NE(result.err.find("warning: the target is complete, but its folder could not be "
                              "flushed to disk: Permission denied"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(Ffprobe(out + "/tone.ogg", "format=format_name"), "ogg");
}

}  // namespace
}  // namespace sonalto::test

namespace sonalto::test {
namespace {

// A FIFO in the place of the window's settings file would block the read for ever: convert and
// settings refuse it with a message, as a usage error. (The timeout ends a run that blocks.)
TEST(CliFaults, ASettingsFileThatIsNotARegularFileIsRefused) {
    ScopedFolder home;
    const std::string store = home / ".config/Quillmere/Tonedeck.conf";
    fs::create_directories(fs::path(store).parent_path());
    ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"convert", "--to", "ogg", Fixture("tone.wav")},
          std::vector<std::string>{"settings"}}) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> argv{"timeout", "-s", "KILL", "20", SONALTO_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessOptions options;
        options.environment = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home / ".config"}};
        const CommandResult result = ChildProcess(argv, options).Wait();
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("the window's settings file '" + store +
                                  "' is not a regular file; use '--defaults' or '--settings FILE'"),
                  std::string::npos)
            << result.err;
    }
}

}  // namespace
}  // namespace sonalto::test

namespace sonalto::test {
namespace {

// Half of a file of each kind whose decoder counts only what is there still converts, with the
// warning a cut WAV, FLAC or MP3 file gets; the whole file converts without one.
TEST(CliFaults, EverySourceCutInHalfWarns) {
    ASSERT_TRUE(RequireTool("sox"));
    ASSERT_TRUE(RequireTool("ffmpeg"));
    const struct {
        const char* name;
        const char* make;  // writes $F, ten seconds long
        const char* warning;
    } cases[] = {
        {"tone.aiff", "sox -n -r 8000 -c 1 -b 16 \"$F\" synth 10 sine 440",
         "source ends at 00:04 of 00:10"},
        {"tone.w64", "sox -n -r 8000 -c 1 -b 16 \"$F\" synth 10 sine 440",
         "source ends at 00:04 of 00:10"},
        {"tone.ogg", "ffmpeg -v error -f lavfi -i sine=d=10 -c:a libvorbis \"$F\"",
         ", before the end of its stream"},
        {"tone.opus", "ffmpeg -v error -f lavfi -i sine=d=10 -c:a libopus \"$F\"",
         ", before the end of its stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFolder home;
        const std::string whole = home / c.name;
        ASSERT_EQ(RunCommand("F=" + ShellQuote(whole) + "; " + c.make).exitCode, 0);
        const std::vector<uint8_t> bytes = ReadBytes(whole);
        const std::string half = home / (std::string("half-") + c.name);
        WriteBytes(half, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
        for (const std::string& source : {whole, half}) {
            const CliResult result = RunCli(
                {"convert", "-v", "--defaults", "--to", "wav", "--out", home / "out", source},
                home.path());
            EXPECT_EQ(result.exitCode, 0) << result.err;
            const bool warned = result.err.find(c.warning) != std::string::npos;
            EXPECT_EQ(warned, source == half) << result.err;
        }
    }
}

}  // namespace
}  // namespace sonalto::test
