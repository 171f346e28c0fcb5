/*
 * Checks the path and file helpers, partly on plain strings and partly against the real file
 * system. The tests that touch the disk work inside a ScopedFolder of their own, so they share no
 * state. Failures are expected as a false return value, not as an exception.
 */
#include "base/file_queries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::ScopedFolder;
using test::WriteFile;

TEST(PathHelpers, NamesAndExtensions) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
        const char* extension;
    };
    // In each row folder and name joined give the path back, since the folder keeps its final '/'.
    // The extension keeps its dot and its letter case.
    const Case cases[] = {
        {"/home/u/Music/song.OGG", "song.OGG", "/home/u/Music/", ".OGG"},
        {"/music/a.b/file", "file", "/music/a.b/", ""},  // a dot in a folder name does not count
        {"/music/x.tar.wav", "x.tar.wav", "/music/", ".wav"},
        {"song.mp3", "song.mp3", "", ".mp3"},
        {".profile", ".profile", "", ""},  // without a '/', the first character is not searched
        {"/music/.hidden", ".hidden", "/music/", ".hidden"},
        {"/music/", "", "/music/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
}

TEST(PathHelpers, CreateFolderPathCreatesEveryMissingFolder) {
    ScopedFolder root;
    EXPECT_TRUE(CreateFolderPath(root / "a/b//c/"));
    EXPECT_TRUE(IsFolder(root / "a/b/c"));
    EXPECT_TRUE(CreateFolderPath(root / "a/b/c"));  // already there
    EXPECT_TRUE(EnsureFolder(root / "a/b/c", false));
    // With false as second argument EnsureFolder only reports whether the folder exists; the next
    // line makes sure that it created nothing.
    EXPECT_FALSE(EnsureFolder(root / "a/b/d", false));
    EXPECT_FALSE(IsFolder(root / "a/b/d"));
}

TEST(PathHelpers, CreateFolderPathRefusesFilesInTheWayAndOverlongPaths) {
    ScopedFolder root;
    WriteFile(root / "file", "x");
    EXPECT_FALSE(CreateFolderPath(root / "file/sub"));
    EXPECT_FALSE(CreateFolderPath(root / "file"));
    // A single name of 300 bytes is over the usual Linux limit of 255. The 5000 slashes below
    // would collapse into one, so there only the length of the whole path can cause the refusal.
    EXPECT_FALSE(CreateFolderPath(root / std::string(300, 'n') + "/x"));
    EXPECT_FALSE(CreateFolderPath(root.path() + std::string(5000, '/') + "x"));
    EXPECT_FALSE(FileExists(root / std::string(300, 'n')));
}

TEST(PathHelpers, FileSizesSplitAt32Bits) {
    ScopedFolder root;
    const std::string path = root / "big";
    WriteFile(path, "");
    // Sparse: 4 GiB and 10 bytes without writing them.
    ASSERT_EQ(::truncate(path.c_str(), (int64_t{1} << 32) + 10), 0);
    uint32_t low = 0, high = 0, size32 = 0;
    ASSERT_TRUE(FileSize64(path, low, high));
    EXPECT_EQ(low, 10u);
    EXPECT_EQ(high, 1u);
    // FileSize32 succeeds with just the low half: 2^32 + 10 bytes come out as 10, so its result
    // alone cannot tell a huge file from a tiny one.
    ASSERT_TRUE(FileSize32(path, size32));
    EXPECT_EQ(size32, 10u);
    EXPECT_FALSE(FileSize32(root / "missing", size32));
}

TEST(PathHelpers, SameFileComparesIdentityNotSpelling) {
    ScopedFolder root;
    WriteFile(root / "a.ogg", "x");
    WriteFile(root / "b.ogg", "x");
    // A hard link is a second name for the same file, whereas b.ogg has equal content but is a
    // different file.
    ASSERT_EQ(::link((root / "a.ogg").c_str(), (root / "link.ogg").c_str()), 0);
    EXPECT_TRUE(SameFile(root / "a.ogg", root.path() + "//./a.ogg"));
    EXPECT_TRUE(SameFile(root / "a.ogg", root / "link.ogg"));
    EXPECT_FALSE(SameFile(root / "a.ogg", root / "b.ogg"));
    EXPECT_FALSE(SameFile(root / "a.ogg", root / "missing.ogg"));
}

}  // namespace
}  // namespace sonalto
