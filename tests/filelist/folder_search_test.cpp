/*
 * Checks the folder search against small trees built on disk, so that an expected list fixes both
 * which files are found and their order. A test lays down files, symlinks or shortcut files, runs
 * SearchFolder, CollectFolders or GatherDroppedItems, and usually compares the paths after cutting
 * off the temporary folder. A folder's own files come first, by kind and then by name, then its
 * subfolders, and shortcut targets come last. A dropped shortcut is followed through further
 * shortcuts, while one met during a search is followed a single step.
 */
#include "filelist/folder_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filelist_test_support.h"
#include "shell_link_builder.h"

namespace sonalto {
namespace {

using test::BuildShellLink;

// googletest builds a new fixture object for each TEST_F, so every test starts with a temporary
// folder of its own.
class FolderSearchTest : public testing::Test {
  protected:
    // Paths found, relative to the temporary folder.
    std::vector<std::string> Relative(const std::vector<std::string>& paths) const {
        std::vector<std::string> relative;
        for (const std::string& path : paths) {
            // A path outside the temporary folder fails the test and is printed. The plus one
            // below also drops the slash: with the folder "/t", "/t/top/a.wav" becomes
            // "top/a.wav".
            EXPECT_TRUE(path.starts_with(folder.path() + "/")) << path;
            relative.push_back(path.substr(folder.path().size() + 1));
        }
        return relative;
    }
    std::vector<std::string> Search(const std::string& relative) const {
        std::vector<std::string> paths;
        SearchFolder(paths, folder / relative);
        return Relative(paths);
    }
    test::ScopedFolder folder;
};

TEST_F(FolderSearchTest, OggThenMp3ThenWavPerFolderBeforeItsSubfolders) {
    folder.Write("top/a.wav", "");
    folder.Write("top/b.ogg", "");
    folder.Write("top/sub/c.mp3", "");
    // b.ogg precedes a.wav because kind outranks name. c.mp3 comes last although MP3 outranks WAV,
    // because the files of "top" are finished before its subfolder starts.
    EXPECT_EQ(Search("top"), (std::vector<std::string>{"top/b.ogg", "top/a.wav", "top/sub/c.mp3"}));
}

// The sources read only follow, each kind in its turn: FLAC, Opus, Ogg audio, AIFF, Wave64.
TEST_F(FolderSearchTest, ReadOnlySourcesFollowWavInTheirOrder) {
    for (const char* name : {"k.w64", "j.AIFC", "i.aiff", "h.aif", "g.oga", "f.opus", "e.FLAC",
                             "d.wav", "c.mp3", "b.ogg", "a.m4a", "sub/x.flac"}) {
        folder.Write("top/" + std::string(name), "");
    }
    // sub/x.flac stands after k.w64, so the order of kinds starts over in each folder instead of
    // running through the whole tree.
    EXPECT_EQ(Search("top"),
              (std::vector<std::string>{"top/b.ogg", "top/c.mp3", "top/d.wav", "top/e.FLAC",
                                        "top/f.opus", "top/g.oga", "top/h.aif", "top/i.aiff",
                                        "top/j.AIFC", "top/k.w64", "top/sub/x.flac"}));
    FolderSearchLimits limits;
    std::vector<std::string> paths;
    SearchFolder(paths, folder / "top", limits);
    // Files passed over are counted by their ending. The map must match exactly, so none of the
    // files found above may be counted here too.
    EXPECT_EQ(limits.leftOut, (std::map<std::string, std::size_t>{{".m4a", 1}}));
    EXPECT_EQ(GatherDroppedItems({folder / "top/f.opus", folder / "top/a.m4a"}),
              (std::vector<std::string>{folder / "top/f.opus"}));
}

TEST_F(FolderSearchTest, NamesInOrderWithoutRegardToCase) {
    for (const char* name : {"Track10.ogg", "track2.OGG", "Track1.ogg", "B.mp3", "a.MP3",
                             "notes.txt", "noext", "x.wav.bak", "Beta/1.wav", "alpha/deep/2.wav",
                             "alpha/3.wav", "alpha/Z.wav", "alpha/z.wav"}) {
        folder.Write("top/" + std::string(name), "");
    }
    // '.' sorts before '0', so Track1 precedes Track10, and digits are compared one by one, so
    // Track10 precedes track2. Z.wav and z.wav are equal without case, yet both are listed, the
    // capital first. Only the last ending counts, which drops x.wav.bak.
    EXPECT_EQ(Search("top/"), (std::vector<std::string>{
                                  "top/Track1.ogg", "top/Track10.ogg", "top/track2.OGG",
                                  "top/a.MP3", "top/B.mp3", "top/alpha/3.wav", "top/alpha/Z.wav",
                                  "top/alpha/z.wav", "top/alpha/deep/2.wav", "top/Beta/1.wav"}));

    std::vector<std::string> folders;
    CollectFolders(folders, folder / "top");
    EXPECT_EQ(Relative(folders),
              (std::vector<std::string>{"top", "top/alpha", "top/alpha/deep", "top/Beta"}));
}

TEST_F(FolderSearchTest, LinksBackIntoTheTreeAreNotFollowedAgain) {
    folder.Write("top/a.ogg", "");
    folder.Write("top/sub/b.ogg", "");
    // A relative symlink is read from the folder that holds it, so ".." in top/sub leads back to
    // top.
    std::filesystem::create_directory_symlink("..", folder / "top/sub/loop");
    std::filesystem::create_directory_symlink(folder / "top", folder / "top/sub/again");
    folder.Write("elsewhere/c.ogg", "");
    std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "top/sub/linked");

    // The two links back to top add nothing, while the folder outside the tree is searched and its
    // file is listed under the link's path, not under elsewhere.
    EXPECT_EQ(Search("top"),
              (std::vector<std::string>{"top/a.ogg", "top/sub/b.ogg", "top/sub/linked/c.ogg"}));
}

TEST_F(FolderSearchTest, ShortcutTargetsComeLastAndOneLevelOnly) {
    folder.Write("lib/x.mp3", "");
    folder.Write("lib/readme.txt", "");
    folder.MakeFolder("lib/album.ogg");
    folder.WriteBytes("top/to-mp3.lnk", BuildShellLink({.relativePath = "..\\lib\\x.mp3"}));
    folder.WriteBytes("top/to-text.lnk", BuildShellLink({.relativePath = "..\\lib\\readme.txt"}));
    folder.WriteBytes("top/to-folder.lnk", BuildShellLink({.relativePath = "..\\lib"}));
    folder.WriteBytes("lib/inner.lnk", BuildShellLink({.relativePath = "x.mp3"}));
    folder.WriteBytes("top/to-link.LNK", BuildShellLink({.relativePath = "..\\lib\\inner.lnk"}));
    folder.WriteBytes("top/broken.lnk", {1, 2, 3});
    folder.Write("top/z.wav", "");

    // x.mp3 must appear once, from to-mp3.lnk. Entering lib through to-folder.lnk, or going on
    // from inner.lnk, would list it again.
    EXPECT_EQ(Search("top"), (std::vector<std::string>{"top/z.wav", "lib/x.mp3"}));
}

TEST_F(FolderSearchTest, DroppedItemsFollowShortcutChainsToTheirEnd) {
    const std::string song = folder.Write("lib/song.mp3", "");
    folder.Write("drop/in/a.ogg", "");
    folder.Write("drop/in/b.wav", "");
    folder.WriteBytes("drop/one.lnk", BuildShellLink({.relativePath = "..\\lib\\song.mp3"}));
    folder.WriteBytes("drop/two.lnk", BuildShellLink({.relativePath = "one.lnk"}));
    folder.WriteBytes("drop/dir.lnk", BuildShellLink({.relativePath = "in"}));
    folder.WriteBytes("drop/loop-a.lnk", BuildShellLink({.relativePath = "loop-b.lnk"}));
    folder.WriteBytes("drop/loop-b.lnk", BuildShellLink({.relativePath = "loop-a.lnk"}));
    folder.Write("drop/notes.txt", "");

    const std::vector<std::string> paths = GatherDroppedItems({
        folder / "drop/in",
        folder / "drop//in/./b.wav",
        folder / "drop/two.lnk",
        folder / "drop/dir.lnk",
        folder / "drop/loop-a.lnk",
        folder / "drop/notes.txt",
        folder / "drop/missing.ogg",  // supported name: goes on to fail in the loader
        "",
    });
    // b.wav is listed twice: once from its folder and once from its own path, whose doubled slash
    // and "." are tidied away. two.lnk leads through one.lnk to the song. The shortcut to a folder
    // adds nothing, and the two shortcuts naming each other end without a result.
    EXPECT_EQ(Relative(paths),
              (std::vector<std::string>{"drop/in/a.ogg", "drop/in/b.wav", "drop/in/b.wav",
                                        "lib/song.mp3", "drop/missing.ogg"}));
}

TEST_F(FolderSearchTest, AFolderThatCannotBeReadContributesOnlyItself) {
    std::vector<std::string> folders;
    CollectFolders(folders, folder / "absent");
    // The starting folder is listed before it is read, so it stays in the list even when it does
    // not exist.
    EXPECT_EQ(Relative(folders), (std::vector<std::string>{"absent"}));
    std::vector<std::string> paths;
    SearchFolder(paths, folder / "absent");
    EXPECT_TRUE(paths.empty());
}

}  // namespace
}  // namespace sonalto
