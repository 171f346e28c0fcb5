// Targets named from their sources' tags with --name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

// One source to create. A tag left out of `tags` is absent from the file, which is what sends a
// pattern on to its next alternative.
struct Tagged {
    const char* file;
    std::vector<std::string> tags;  // NAME=VALUE, as metaflac sets them
};

// FLAC sources tagged by metaflac, one per entry, in `folder`.
void WriteTaggedFlacs(const fs::path& folder, const std::vector<Tagged>& sources) {
    // The helper returns void because ASSERT_EQ leaves the function it stands in with a plain
    // return.
    fs::create_directories(folder);
    for (const Tagged& source : sources) {
        const fs::path wav = folder / "tone.wav";
        WriteNoiseWav(wav, 8000, 1, 0.2);
        const fs::path flac = folder / source.file;
        // This command passes through a shell, hence the quoting; -f lets flac replace a file that
        // is already there.
        ASSERT_EQ(RunCommand("flac -s -f -o " + ShellQuote(flac.string()) + " " +
                             ShellQuote(wav.string()))
                      .exitCode,
                  0);
        // The WAV must go before the tests convert the folder: left behind, it would be found as
        // one more source and upset the expected file lists.
        fs::remove(wav);
        // Each tag is an argument of its own here, so values with spaces, tabs or line breaks need
        // no shell quoting.
        std::vector<std::string> argv{"metaflac"};
        for (const std::string& tag : source.tags) argv.push_back("--set-tag=" + tag);
        argv.push_back(flac.string());
        ChildProcess metaflac(argv);
        ASSERT_EQ(metaflac.Wait().exitCode, 0);
    }
}

// Every file under `folder`, relative to it, sorted.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    // The iterator throws if `folder` does not exist, so call this only after a run that created
    // it.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
    }
    // Directory iteration has no set order. Sorting is by byte, so "Platform 9.ogg" comes before
    // "Platform 9_1.ogg", as '.' is less than '_'.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(CliNamePattern, NamesTargetsAndFoldersFromTags) {
    ASSERT_TRUE(RequireTool("flac"));
    ASSERT_TRUE(RequireTool("metaflac"));
    ScopedFolder home;
    const fs::path sources = home / "in";
    // The sources lose tags step by step: a.flac has them all, b.flac has no album or track,
    // c.flac has only a title. The folder cd1 must not show up in the targets, since only the
    // pattern makes folders.
    WriteTaggedFlacs(sources / "cd1", {
                                          {"a.flac",
                                           {"ARTIST=Nina Vale", "ALBUM=Night Trains",
                                            "TITLE=Platform 9", "TRACKNUMBER=3", "DATE=2019"}},
                                          {"b.flac", {"ARTIST=Nina Vale", "TITLE=Platform 9"}},
                                          {"c.flac", {"TITLE=Platform 9"}},
                                      });
    // Alternatives between bars are tried from left to right, the last being literal text. For
    // b.flac, albumartist is missing and artist gives Nina Vale, album falls back to Singles and
    // track to 00: "Nina Vale/Singles/00 Platform 9". For a.flac, track 3 becomes 03.
    const std::string pattern =
        "{albumartist|artist|Unknown Artist}/{album|Singles}/"
        "{track:02|00} {title}";
    const fs::path out = home / "out";
    // The dry run has to come before the real one, or `out` would already exist and the check
    // below would prove nothing.
    const CliResult dry = RunCli({"convert", "--defaults", "--to", "ogg", "--out", out.string(),
                                  "--name", pattern, "--dry-run", "-q", sources.string()},
                                 home.path());
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_FALSE(fs::exists(out)) << "a dry run creates nothing";
    EXPECT_NE(dry.out.find(out.string() + "/Nina Vale/Night Trains/03 Platform 9.ogg"),
              std::string::npos)
        << dry.out;

    const CliResult run = RunCli({"convert", "--defaults", "--to", "ogg", "--out", out.string(),
                                  "--name", pattern, "-q", sources.string()},
                                 home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, dry.out) << "the dry run printed what the run did";
    EXPECT_EQ(FilesUnder(out), (std::vector<std::string>{
                                   "Nina Vale/Night Trains/03 Platform 9.ogg",
                                   "Nina Vale/Singles/00 Platform 9.ogg",
                                   "Unknown Artist/Singles/00 Platform 9.ogg",
                               }));

    // The same names again: the existing-target option decides, as for any target.
    const CliResult again =
        RunCli({"convert", "--defaults", "--to", "ogg", "--out", out.string(), "--name", pattern,
                "--if-exists", "skip", "-q", sources.string()},
               home.path());
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // Still three: the default option would have added _1 copies beside the first targets.
    EXPECT_EQ(FilesUnder(out).size(), 3U);

    // Two sources the pattern gives one name: the second gets _1 under every option.
    const fs::path flat = home / "flat";
    const CliResult flatRun =
        RunCli({"convert", "--defaults", "--to", "ogg", "--out", flat.string(), "--name", "{title}",
                "--if-exists", "skip", "-q", sources.string()},
               home.path());
    EXPECT_EQ(flatRun.exitCode, 0) << flatRun.err;
    // All three titles are "Platform 9". Skip applies to targets that were there before the run,
    // so the later sources get _1 and _2 instead of being dropped.
    EXPECT_EQ(FilesUnder(flat),
              (std::vector<std::string>{"Platform 9.ogg", "Platform 9_1.ogg", "Platform 9_2.ogg"}));
}

// Tag values come from anyone's files: none of them may place a target outside --out.
TEST(CliNamePattern, HostileTagsStayInsideTheOutputFolder) {
    ASSERT_TRUE(RequireTool("flac"));
    ASSERT_TRUE(RequireTool("metaflac"));
    ScopedFolder home;
    const fs::path sources = home / "in";
    // Well over the 255 bytes that common file systems allow for one name.
    const std::string longTitle(1000, 't');
    // One source per kind of trouble: climbing with "..", absolute paths, control characters, and
    // names too long to create.
    WriteTaggedFlacs(sources, {
                                  {"up.flac", {"ARTIST=../..", "TITLE=../../../escaped"}},
                                  {"root.flac", {"ARTIST=/", "TITLE=/tmp/escaped"}},
                                  {"control.flac", {"ARTIST=a\tb", "TITLE=line\nbreak"}},
                                  {"long.flac", {"ARTIST=" + longTitle, "TITLE=" + longTitle}},
                              });
    // `out` sits one level down, so that a target climbing just out of it lands in "deep", where
    // the last check sees it.
    const fs::path out = fs::path(home / "deep") / "out";
    const CliResult run = RunCli({"convert", "--defaults", "--to", "wav", "--out", out.string(),
                                  "--name", "{artist}/{title}", "-q", sources.string()},
                                 home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const std::vector<std::string> files = FilesUnder(out);
    // Four files mean that each source was given a usable target, with none refused or written
    // over another.
    ASSERT_EQ(files.size(), 4U) << run.out;
    for (const std::string& file : files) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed, and would
        // fail as if it were a control character.
        for (const char c : file) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << file;
        std::size_t start = 0;
        while (start < file.size()) {
            // The last part has no slash after it: find gives npos, which min cuts to the size.
            // For "a/b" the parts start at 0 and 2, then start becomes 4, past the size of 3, and
            // the loop ends.
            const std::size_t slash = std::min(file.find('/', start), file.size());
            const std::string part = file.substr(start, slash - start);
            EXPECT_LE(part.size(), 255U) << file;
            EXPECT_NE(part, "..") << file;
            EXPECT_NE(part, ".") << file;
            start = slash + 1;
        }
    }
    // FilesUnder looks only inside `out`; this looks beside it.
    EXPECT_EQ(FolderEntries(home / "deep"), std::vector<std::string>{"out"});
}

TEST(CliNamePattern, RefusesAPatternItCannotRead) {
    ScopedFolder home;
    const CliResult run =
        RunCli({"convert", "--defaults", "--to", "ogg", "--name", "{artsit}/{title}", "x.ogg"},
               home.path());
    EXPECT_EQ(run.exitCode, 2);
    // Characters count from 1: the brace is the first, so the field name starts at 2.
    EXPECT_NE(run.err.find("unknown field \"artsit\" at character 2"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace sonalto::test
