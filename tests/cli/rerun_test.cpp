/*
 * Runs the convert command on small folders and checks what becomes of a target whose name is
 * already taken, by another source of the same batch or by an earlier run. Convert puts the shared
 * options in front and Line builds the expected output, so a test states little more than its own
 * options and the source, status and target it expects. Where the printed lines alone would not
 * show that a target was left as it was, the files on disk are compared too. The last test covers
 * where --mirror places targets under --out.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

// The status of a converted file is its target's file name; a skipped one has a fixed text there.
// Failed files print a further field with the reason, so this does not fit them.
std::string Line(const fs::path& source, const std::string& status, const fs::path& target) {
    return source.string() + "\t" + status + "\t" + target.string() + "\n";
}

// Takes the options by value because it inserts into them. With -q there is no summary on standard
// error, so a test that reads the summary calls RunCli itself.
CliResult Convert(const ScopedFolder& home, std::vector<std::string> options) {
    options.insert(options.begin(), {"convert", "-q", "--defaults"});
    return RunCli(options, home.path());
}

// Two sources of one stem never write one target, whatever the existing-target option.
TEST(CliRerun, SameStemBatchWritesTwoTargets) {
    for (const char* option : {"rename", "overwrite", "skip", "newer"}) {
        SCOPED_TRACE(option);
        ScopedFolder home;
        const fs::path folder = home / "music";
        fs::create_directories(folder);
        fs::copy_file(Fixture("tone.ogg"), folder / "song.ogg");
        fs::copy_file(Fixture("tone.mp3"), folder / "song.mp3");
        const CliResult result =
            Convert(home, {"--to", "wav", "--all-pairs", "--if-exists", option, folder.string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The plain name goes to song.ogg and _1 to song.mp3, under each of the four options.
        EXPECT_EQ(result.out, Line(folder / "song.ogg", "song.wav", folder / "song.wav") +
                                  Line(folder / "song.mp3", "song_1.wav", folder / "song_1.wav"));
    }
}

// The same command run twice: the second run skips every file, writes nothing and exits 0; the
// output folder inside the searched tree is never searched itself.
TEST(CliRerun, SecondRunWithSkipWritesNothingAndSucceeds) {
    ScopedFolder home;
    const fs::path tree = home / "tree";
    fs::create_directories(tree / "a");
    fs::copy_file(Fixture("tone.wav"), tree / "one.wav");
    fs::copy_file(Fixture("tone.mp3"), tree / "a" / "two.mp3");
    const fs::path out = tree / "ogg";
    const std::vector<std::string> command{"--to",     "ogg",         "--out", out.string(),
                                           "--mirror", "--if-exists", "skip",  tree.string()};

    const CliResult first = Convert(home, command);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, Line(tree / "one.wav", "one.ogg", out / "one.ogg") +
                             Line(tree / "a/two.mp3", "two.ogg", out / "a/two.ogg"));
    // Taken between the runs, so that a renamed copy or a new folder from the second one would
    // show as a difference.
    const auto files = ListFiles(tree);

    const CliResult second = Convert(home, command);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // A skipped file still names the target that kept it from being converted.
    EXPECT_EQ(second.out,
              Line(tree / "one.wav", "Target exists and skipped", out / "one.ogg") +
                  Line(tree / "a/two.mp3", "Target exists and skipped", out / "a/two.ogg"));
    EXPECT_EQ(ListFiles(tree), files);
}

// --if-exists newer replaces a target older than its source and keeps one that is not.
TEST(CliRerun, NewerReplacesOnlyOlderTargets) {
    using namespace std::chrono_literals;
    for (const bool targetOlder : {true, false}) {
        SCOPED_TRACE(targetOlder);
        ScopedFolder home;
        const fs::path source = home / "tone.wav";
        const fs::path target = home / "tone.ogg";
        fs::copy_file(Fixture("tone.wav"), source);
        // The target is plain text, not audio, so its content tells whether the run replaced it.
        WriteFile(target, "kept");
        const auto now = fs::file_time_type::clock::now();
        // Times are set only after both files are written, as writing would reset them. A whole
        // hour apart, they do not depend on how finely the file system keeps time.
        fs::last_write_time(target, targetOlder ? now - 1h : now + 1h);
        fs::last_write_time(source, now);
        const CliResult result =
            Convert(home, {"--to", "ogg", "--if-exists", "newer", source.string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out,
                  Line(source, targetOlder ? "tone.ogg" : "Target exists and skipped", target));
        EXPECT_EQ(ReadFile(target) == "kept", !targetOlder);
    }
}

// --mirror recreates folders relative to the folder argument; a file argument goes straight
// into --out; a folder reached through a link inside the tree is named after the real folder,
// and converted once.
TEST(CliRerun, MirrorIsRelativeToTheArgument) {
    ScopedFolder home;
    const fs::path tree = home / "tree";
    fs::create_directories(tree / "real" / "deep");
    fs::copy_file(Fixture("tone.wav"), tree / "real" / "deep" / "x.wav");
    // A relative link is resolved from the folder that holds it, so "real" means tree/real.
    fs::create_directory_symlink("real", tree / "a-link");
    WriteFile(tree / "notes.txt", "");
    WriteFile(tree / "real" / "cover.JPG", "");
    WriteFile(tree / "real" / "back.jpg", "");
    const fs::path single = home / "single.wav";
    fs::copy_file(Fixture("tone.wav"), single);
    const fs::path out = home / "out";

    const CliResult result = RunCli({"convert", "--defaults", "--to", "ogg", "--out", out.string(),
                                     "--mirror", tree.string(), single.string()},
                                    home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The source is printed by the path it was reached through, a-link, while its target lies
    // under real. There is one line for x.wav although two paths lead to it.
    EXPECT_EQ(result.out, Line(tree / "a-link/deep/x.wav", "x.ogg", out / "real/deep/x.ogg") +
                              Line(single, "single.ogg", out / "single.ogg"));
    // cover.JPG and back.jpg count as one ending, whatever the case. Searching the folder through
    // both of its paths would have given 4.
    EXPECT_NE(result.err.find("left out 2 files ending in .jpg, 1 file ending in .txt"),
              std::string::npos)
        << result.err;

    // Mirrored folders are made under --out, so without it the command is refused as a usage
    // error.
    const CliResult noOut =
        RunCli({"convert", "--to", "ogg", "--mirror", single.string()}, home.path());
    EXPECT_EQ(noOut.exitCode, 2);
    EXPECT_NE(noOut.err.find("'--mirror' needs '--out DIR'"), std::string::npos);
}

}  // namespace
}  // namespace sonalto::test
