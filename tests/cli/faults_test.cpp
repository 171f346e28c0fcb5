#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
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

// A long OGG file to WAV is written by two cores at once, each at its place in the file: a full
// disk part way still fails the file and leaves nothing behind.
TEST(CliFaults, AFullDiskFailsALongFileWrittenByTwoCores) {
    ASSERT_TRUE(RequireTool("oggenc"));
    ScopedFolder home;
    const fs::path root = home.path();
    const fs::path wav = root / "long.wav";
    const fs::path ogg = root / "src" / "long.ogg";
    fs::create_directories(ogg.parent_path());
    WriteNoiseWav(wav, 44100, 2, 30.0);
    ASSERT_EQ(RunCommand("oggenc -Q -q 0 -o " + ShellQuote(ogg) + " " + ShellQuote(wav)).exitCode,
              0);
    const fs::path out = root / "out";
    fs::create_directories(out);
    const CliResult result =
        RunWithFaults({"convert", "-j", "2", "--to", "wav", "--out", out, ogg}, root,
                      {{"SONALTO_FAULT_PATH", "/out/.long."},
                       {"SONALTO_FAULT_AFTER", std::to_string(44100 * 4 * 20)},
                       {"SONALTO_FAULT_ERRNO", "ENOSPC"}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, ogg.string() + "\tConversion Failure\t\tthe disk is full\n");
    EXPECT_TRUE(FolderEntries(out).empty());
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
