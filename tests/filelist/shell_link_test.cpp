/*
 * Tests reading shell links at two levels: ParseShellLink turns bytes into target texts, and
 * ResolveShortcut turns a link file on disk into the path of an existing target. The links come
 * from BuildShellLink, whose fields choose the optional parts and the text encoding, so a case
 * states just what differs from the defaults. The parser tests need no files and also feed it cut,
 * altered and random bytes. The resolver tests need real targets, because a path that leads
 * nowhere counts as unresolved.
 */
#include "filelist/shell_link.h"

#include <gtest/gtest.h>

#include <random>

#include "filelist_test_support.h"
#include "shell_link_builder.h"

namespace sonalto {
namespace {

using test::BuildShellLink;
using test::ShellLinkFields;

TEST(ParseShellLink, ReadsLocalAndRelativeTargets) {
    struct Case {
        const char* what;
        ShellLinkFields fields;
        const char* localPath;
        const char* relativePath;
        bool networkOnly;
    };
    // The base path and suffix are joined into one local path, and a target the link lacks comes
    // back as an empty text. In the Windows-1252 case the single bytes 0xFC, 0x80 and 0xE9 must
    // become "ü", "€" and "é" in UTF-8. The network case still yields its relative path, with the
    // flag set beside it.
    const Case cases[] = {
        {"ANSI local path with suffix",
         {.localBasePath = "/music/", .commonSuffix = "song.mp3", .wideStrings = false},
         "/music/song.mp3",
         "",
         false},
        {"UTF-16 link info preferred over its ANSI copy",
         {.localBasePath = "/música/",
          .commonSuffix = "\xF0\x9F\x8E\xB5.ogg",
          .wideLinkInfo = true},
         "/música/\xF0\x9F\x8E\xB5.ogg",
         "",
         false},
        {"UTF-16 relative path after a description",
         {.relativePath = ".\\sub\\Café.wav", .name = "My song"},
         "",
         ".\\sub\\Café.wav",
         false},
        {"ANSI relative path, no ID list",
         {.relativePath = "../x.ogg", .wideStrings = false, .withIdList = false},
         "",
         "../x.ogg",
         false},
        {"ANSI strings are Windows-1252",
         {.localBasePath = "/m\xFCsik/",
          .commonSuffix = "\x80.mp3",
          .relativePath = "Caf\xE9.wav",
          .wideStrings = false},
         "/müsik/€.mp3",
         "Café.wav",
         false},
        {"network share only", {.networkOnly = true, .relativePath = "a.mp3"}, "", "a.mp3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = BuildShellLink(c.fields);
        const std::optional<ShellLinkTargets> targets = ParseShellLink(bytes);
        ASSERT_TRUE(targets.has_value());
        EXPECT_EQ(targets->localPath, c.localPath);
        EXPECT_EQ(targets->relativePath, c.relativePath);
        EXPECT_EQ(targets->networkOnly, c.networkOnly);
    }
}

TEST(ParseShellLink, RefusesWhatIsNotALink) {
    std::vector<uint8_t> link = BuildShellLink({.relativePath = "a.mp3"});
    EXPECT_FALSE(ParseShellLink({}));
    // Long enough to hold the 76-byte header, but its size field reads 0 instead of 0x4C.
    EXPECT_FALSE(ParseShellLink(std::vector<uint8_t>(200, 0)));
    std::vector<uint8_t> wrongClsid = link;
    // The class identifier fills bytes 4 to 19, so this flips one bit inside it and leaves the
    // rest of the link intact.
    wrongClsid[10] ^= 1;
    EXPECT_FALSE(ParseShellLink(wrongClsid));
    std::vector<uint8_t> wrongHeaderSize = link;
    wrongHeaderSize[0] = 0x4D;
    EXPECT_FALSE(ParseShellLink(wrongHeaderSize));

    // An unpaired surrogate in a UTF-16 string is not text.
    std::vector<uint8_t> badText = BuildShellLink({.relativePath = "ab", .withIdList = false});
    // Without an ID list the string data starts right after the header at 0x4C: two bytes of
    // count, then the units. These two bytes turn 'a' into 0xD800, the first half of a surrogate
    // pair, and the 'b' after it is no second half.
    badText[0x4C + 2] = 0x00;
    badText[0x4C + 3] = 0xD8;
    EXPECT_FALSE(ParseShellLink(badText));
}

// Every cut and every single-byte change of real-looking links: refused or parsed, never a read
// outside the bytes (the sanitizer build turns any such read into a failure).
TEST(ParseShellLink, SurvivesTruncatedAndMutatedInput) {
    const std::vector<uint8_t> links[] = {
        BuildShellLink({.localBasePath = "/music/",
                        .commonSuffix = "a.mp3",
                        .wideLinkInfo = true,
                        .relativePath = "..\\a.mp3",
                        .name = "desc"}),
        BuildShellLink({.localBasePath = "/m/",
                        .commonSuffix = "b.ogg",
                        .relativePath = "b.ogg",
                        .wideStrings = false}),
        BuildShellLink({.networkOnly = true, .relativePath = "c.wav"}),
    };
    for (const std::vector<uint8_t>& link : links) {
        // The whole link must parse first, or the refusals below would say nothing about the cuts.
        ASSERT_TRUE(ParseShellLink(link));
        for (size_t length = 0; length < link.size(); ++length) {
            // Heap copies of exactly the cut length, so an overread reaches past the allocation.
            const std::vector<uint8_t> cut(link.begin(), link.begin() + length);
            const bool parsed = ParseShellLink(cut).has_value();
            // Only the trailing extra-data terminator may be missing.
            if (length + 4 < link.size()) {
                // The terminator is four bytes long, so a cut that takes away more than that has
                // lost needed data and must be refused. For the last few lengths either answer is
                // accepted.
                EXPECT_FALSE(parsed) << "cut at " << length;
            }
        }
        for (size_t at = 0; at < link.size(); ++at) {
            // Six values at each position, near the ends of the signed and unsigned byte ranges,
            // push sizes, offsets and counts to their extremes. The result is ignored, since a
            // changed byte may still leave a valid link.
            for (uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
                std::vector<uint8_t> mutated = link;
                mutated[at] = value;
                (void)ParseShellLink(mutated);
            }
        }
    }
    // A fixed seed gives the same inputs on each run, so a failing round can be repeated.
    std::mt19937 random(20240601);
    std::vector<uint8_t> prefix = BuildShellLink({.relativePath = "x.mp3"});
    prefix.resize(0x4C);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = prefix;
        // The header is kept and 0 to 299 bytes follow it, so the total runs from 76 to 375.
        bytes.resize(0x4C + random() % 300);
        for (size_t i = 20; i < bytes.size(); ++i) {
            // Bytes 0 to 19 stay as built, because a wrong size or class identifier would end the
            // parse at once. Each of the four flag bytes at 20 to 23 is replaced about half the
            // time, and everything from 24 on is random.
            if (i >= 24 || random() % 2) bytes[i] = random() & 0xFF;
        }
        (void)ParseShellLink(bytes);
    }
}

class ResolveShortcutTest : public testing::Test {
  protected:
    // Returns the path of the written link, so a test can pass the result straight to
    // ResolveShortcut.
    std::string Link(const std::string& relative, const ShellLinkFields& fields) {
        return folder.WriteBytes(relative, BuildShellLink(fields));
    }
    test::ScopedFolder folder;
};

TEST_F(ResolveShortcutTest, FindsTargetsOfThisSystem) {
    const std::string song = folder.Write("music/sub/song.mp3", "");
    const std::string other = folder.Write("other/x.ogg", "");
    const std::string album = folder.MakeFolder("album");

    // Relative paths start from the folder that holds the link, not from the working directory,
    // and backslashes separate folders just as slashes do.
    EXPECT_EQ(ResolveShortcut(Link("music/rel.lnk", {.relativePath = ".\\sub\\song.mp3"})), song);
    EXPECT_EQ(ResolveShortcut(Link("music/up.lnk", {.relativePath = "..\\other\\x.ogg"})), other);
    EXPECT_EQ(ResolveShortcut(Link("music/slash.lnk", {.relativePath = "sub/song.mp3"})), song);
    EXPECT_EQ(ResolveShortcut(Link("abs.lnk", {.localBasePath = folder.path() + "/music/",
                                               .commonSuffix = "sub/song.mp3"})),
              song);
    // A link written elsewhere: its drive path cannot exist here, its relative path can.
    EXPECT_EQ(ResolveShortcut(Link("music/win.lnk", {.localBasePath = "D:\\Music\\",
                                                     .commonSuffix = "sub\\song.mp3",
                                                     .relativePath = ".\\sub\\song.mp3"})),
              song);
    // A folder is a valid target at this level. Whether to use one is left to the callers.
    EXPECT_EQ(ResolveShortcut(Link("folder.lnk", {.relativePath = "album"})), album);
}

TEST_F(ResolveShortcutTest, AnythingElseIsUnresolvable) {
    folder.Write("song.mp3", "");
    // song.mp3 exists beside the links, so the drive and share paths ending in that name must not
    // fall back to it. The text in nul.lnk is 13 bytes: 8 for "song.mp3", the zero byte and 4 for
    // ".ogg". Stopping at the zero would find the real file, so the text has to be refused as a
    // whole.
    const std::string cases[] = {
        Link("drive.lnk", {.localBasePath = "C:\\Music\\", .commonSuffix = "song.mp3"}),
        Link("drive-rel.lnk", {.relativePath = "C:\\song.mp3"}),
        Link("unc.lnk", {.relativePath = "\\\\server\\share\\song.mp3"}),
        Link("share.lnk", {.networkOnly = true}),
        Link("missing.lnk", {.relativePath = "gone.mp3"}),
        Link("nul.lnk", {.relativePath = std::string("song.mp3\0.ogg", 13)}),
        folder.Write("garbage.lnk", "not a link at all"),
        folder.Write("empty.lnk", ""),
        folder.MakeFolder("folder.lnk"),
        folder / "absent.lnk",
    };
    for (const std::string& link : cases) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(ResolveShortcut(link).has_value());
    }
}

}  // namespace
}  // namespace sonalto
