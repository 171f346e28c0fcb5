// Parts of a tree converted apart (by a scheduler's jobs) and the manifest that re-runs read.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A small tree: two folders deep, and a name with a line break in it.
fs::path WriteTree(const ScopedFolder& home) {
    const fs::path tree = home / "tree";
    fs::create_directories(tree / "a" / "b");
    WriteNoiseWav(tree / "top.wav", 8000, 1, 0.1);
    WriteNoiseWav(tree / "a" / "one.wav", 8000, 1, 0.1);
    WriteNoiseWav(tree / "a" / "b" / "two.wav", 8000, 1, 0.1);
    WriteNoiseWav(tree / "a" / "b" / "line\nbreak.wav", 8000, 1, 0.1);
    return tree;
}

TEST(CliScaleOut, ChunksGivenFileByFileMirrorAsTheWholeTree) {
    ScopedFolder home;
    const fs::path tree = WriteTree(home);
    const CliResult whole = RunCli({"convert", "--defaults", "--to", "ogg", "--out", home / "whole",
                                    "--mirror", "-q", tree.string()},
                                   home.path());
    ASSERT_EQ(whole.exitCode, 0) << whole.err;

    // Two chunks as a scheduler would hand them out: a NUL-separated list, and plain arguments.
    const fs::path list = home / "chunk.list";
    {
        std::ofstream out(list, std::ios::binary);
        out << (tree / "a" / "b" / "line\nbreak.wav").string() << '\0'
            << (tree / "top.wav").string() << '\0';
    }
    const std::vector<std::string> common{
        "convert",       "--defaults", "--to",          "ogg",         "--out",
        home / "chunks", "--mirror",   "--relative-to", tree.string(), "-q"};
    std::vector<std::string> first = common;
    for (const char* word : {"-0", "--files-from"}) first.push_back(word);
    first.push_back(list.string());
    const CliResult firstRun = RunCli(first, home.path());
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    std::vector<std::string> second = common;
    second.push_back((tree / "a" / "one.wav").string());
    second.push_back((tree / "a" / "b").string());  // a folder of the tree, with a file done
    const CliResult secondRun = RunCli(second, home.path());
    ASSERT_EQ(secondRun.exitCode, 0) << secondRun.err;

    const std::vector<std::string> expected{"a/b/line\nbreak.ogg", "a/b/two.ogg", "a/one.ogg",
                                            "top.ogg"};
    EXPECT_EQ(FilesUnder(home / "whole"), expected);
    // The folder argument repeats a file of the first chunk: the option keeps both apart.
    EXPECT_EQ(FilesUnder(home / "chunks"),
              (std::vector<std::string>{"a/b/line\nbreak.ogg", "a/b/line\nbreak_1.ogg",
                                        "a/b/two.ogg", "a/one.ogg", "top.ogg"}));
}

TEST(CliScaleOut, AManifestLetsARerunSkipWithoutReadingTheSources) {
    ScopedFolder home;
    const fs::path tree = WriteTree(home);
    const fs::path manifest = home / "run.jsonl";
    const std::vector<std::string> command{
        "convert",    "--defaults",      "--to",     "mp3",         "--all-pairs",
        "--out",      home / "out",      "--mirror", "--if-exists", "skip",
        "--manifest", manifest.string(), "-q",       "-0",          tree.string()};
    const CliResult run = RunCli(command, home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = LinesOf(manifest);
    ASSERT_EQ(lines.size(), 4U);  // the line break in a name is escaped in JSON
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("\"status\": \"converted\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"targetSize\": "), std::string::npos) << line;
    }

    // Again: every file is kept through the manifest, which stays as it was.
    const CliResult again = RunCli(command, home.path());
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(std::count(again.out.begin(), again.out.end(), '\0'), 4);
    std::size_t kept = 0;
    for (std::size_t at = 0;
         (at = again.out.find("\tTarget exists and skipped\t", at)) != std::string::npos; ++at) {
        ++kept;
    }
    EXPECT_EQ(kept, 4U) << again.out;
    EXPECT_EQ(LinesOf(manifest), lines);

    // A source changed since: it is read again, and its new line goes at the end.
    WriteNoiseWav(tree / "top.wav", 8000, 1, 0.2);
    const CliResult changed = RunCli(command, home.path());
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    const std::vector<std::string> after = LinesOf(manifest);
    ASSERT_EQ(after.size(), lines.size() + 1);
    EXPECT_NE(after.back().find("top.wav"), std::string::npos) << after.back();

    // Other settings make other targets: the manifest's lines do not count for them.
    std::vector<std::string> louder = command;
    louder.insert(louder.begin() + 4, {"--level", "150"});
    const CliResult other = RunCli(louder, home.path());
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(LinesOf(manifest).size(), after.size() + 4);
}

TEST(CliScaleOut, AListThatCannotBeReadIsAUsageError) {
    ScopedFolder home;
    const CliResult run =
        RunCli({"convert", "--defaults", "--to", "ogg", "--files-from", home / "missing.list"},
               home.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("not a readable file"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace sonalto::test

namespace sonalto::test {
namespace {

TEST(CliCompanions, CoverPicturesArriveOncePerTargetFolder) {
    ScopedFolder home;
    const fs::path album = home / "in/album";
    fs::create_directories(album);
    WriteNoiseWav(album / "a.wav", 8000, 1, 0.1);
    WriteNoiseWav(album / "b.wav", 8000, 1, 0.1);
    home.Write("in/album/cover.jpg", "jpeg bytes");
    home.Write("in/album/FOLDER.JPG", "other jpeg bytes");
    home.Write("in/album/notes.cue", "FILE a.wav WAVE");
    home.Write("in/album/notes.txt", "not listed");
    const fs::path out = home / "out";
    std::vector<std::string> command{"convert", "--defaults",         "--to",     "ogg",
                                     "--out",   out.string(),         "--mirror", "--companions",
                                     "-q",      (home / "in").c_str()};
    CliResult run = RunCli(command, home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FolderEntries(out / "album"),
              (std::vector<std::string>{"FOLDER.JPG", "a.ogg", "b.ogg", "cover.jpg"}));

    // Again, with the cue sheets asked for and a changed cover: the same picture stays one file,
    // a different one is renamed past under the default option and kept under skip.
    home.Write("in/album/cover.jpg", "new jpeg bytes");
    command.insert(command.begin() + 4, "--set=CompanionNames=cover.jpg folder.jpg *.CUE");
    run = RunCli(command, home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FolderEntries(out / "album"),
              (std::vector<std::string>{"FOLDER.JPG", "a.ogg", "a_1.ogg", "b.ogg", "b_1.ogg",
                                        "cover.jpg", "cover_1.jpg", "notes.cue"}));
    command.insert(command.end() - 1, {"--if-exists", "skip"});
    home.Write("in/album/cover.jpg", "newest jpeg bytes");
    run = RunCli(command, home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FolderEntries(out / "album").size(), 8U);
    EXPECT_EQ(ReadFile((out / "album/cover.jpg").string()), "jpeg bytes");

    // Names from tags: the pictures go where the album's targets went.
    const CliResult named =
        RunCli({"convert", "--defaults", "--to", "ogg", "--out", home / "named", "--name",
                "{album|No Album}/{filename}", "--companions", "-q", album.string()},
               home.path());
    ASSERT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(FolderEntries(fs::path(home / "named") / "No Album"),
              (std::vector<std::string>{"FOLDER.JPG", "a.ogg", "b.ogg", "cover.jpg"}));
}

}  // namespace
}  // namespace sonalto::test

namespace sonalto::test {
namespace {

// A manifest holds each target's digest, so that an archive can be checked years later.
TEST(CliVerifyManifest, FindsATargetThatChangedOrWentMissing) {
    ScopedFolder home;
    const fs::path tree = WriteTree(home);
    const fs::path manifest = home / "run.jsonl";
    const fs::path out = home / "out";
    const CliResult run =
        RunCli({"convert", "--defaults", "--to", "wav", "--all-pairs", "--out", out.string(),
                "--mirror", "--manifest", manifest.string(), "-q", tree.string()},
               home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    CliResult verified = RunCli({"verify", manifest.string()}, home.path());
    EXPECT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_EQ(std::count(verified.out.begin(), verified.out.end(), '\n'), 4) << verified.out;
    EXPECT_EQ(verified.out.find("FAILED"), std::string::npos) << verified.out;

    // One byte flipped in a target (its size unchanged), another target gone.
    {
        std::fstream target(out / "a" / "one.wav", std::ios::in | std::ios::out | std::ios::binary);
        target.seekp(100);
        target.put('\x55');
    }
    fs::remove(out / "top.wav");
    verified = RunCli({"verify", manifest.string()}, home.path());
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_NE(verified.out.find((out / "a" / "one.wav").string() +
                                "\tFAILED\tthe target's bytes changed since they were written\n"),
              std::string::npos)
        << verified.out;
    EXPECT_NE(verified.out.find((out / "top.wav").string() + "\tFAILED\tthe target is missing\n"),
              std::string::npos)
        << verified.out;
    EXPECT_NE(verified.out.find((out / "a" / "b" / "two.wav").string() + "\tOK\n"),
              std::string::npos);

    EXPECT_EQ(RunCli({"verify", (home / "missing.jsonl")}, home.path()).exitCode, 2);
}

}  // namespace
}  // namespace sonalto::test
