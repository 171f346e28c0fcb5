#include "tags/name_pattern.h"

#include <gtest/gtest.h>

#include "tags/portable_name.h"

namespace sonalto {
namespace {

FullTag AlbumTag() {
    FullTag tag;
    tag.Add("ARTIST", "Nina Vale");
    tag.Add("ALBUM", "Night Trains");
    tag.Add("TITLE", "Platform 9");
    tag.Add("TRACKNUMBER", "3");
    tag.Add("DISCNUMBER", "1");
    tag.Add("DATE", "2019-05-01");
    tag.Add("GENRE", "Jazz");
    return tag;
}

std::string Expand(std::string_view pattern, const FullTag* tag, bool portable = true,
                   std::string folder = "live/2019") {
    const auto parsed = NamePattern::Parse(pattern);
    if (!parsed) return "<invalid>";
    NameFields fields{tag, "take one", "flac", std::move(folder)};
    return parsed->Expand(fields, ".ogg", portable);
}

TEST(NamePattern, FillsFieldsWidthsAndFallbacks) {
    const FullTag tag = AlbumTag();
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"{albumartist|artist}/{year} - {album}/{disc}-{track:02} {title}",
         "Nina Vale/2019 - Night Trains/1-03 Platform 9"},
        {"{composer|Unknown Composer}/{filename}", "Unknown Composer/take one"},
        {"{folder}/{filename}.{ext}", "live/2019/take one.flac"},
        {"{track:3}", "003"},
        {"{{{title}}}", "{Platform 9}"},
        // A field with nothing leaves no empty folder; an empty name falls back to the stem.
        {"{albumartist}/{composer}", "take one"},
        {"/{artist}//{title}", "Nina Vale/Platform 9"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.pattern, &tag), c.expected) << c.pattern;
    EXPECT_EQ(Expand("{artist|Unknown}/{title|filename}", nullptr), "Unknown/take one");
}

TEST(NamePattern, RefusesWhatItCannotRead) {
    struct Case {
        const char* pattern;
        const char* problem;
    };
    const Case cases[] = {
        {"{artsit}", "unknown field \"artsit\" at character 2"},
        {"{artist", "\"{\" without \"}\" at character 1"},
        {"a}b", "\"}\" without \"{\" at character 2"},
        {"{}", "empty field at character 2"},
        {"{title:02}", "\"title:02\" is not a field with a width of 1 to 9 at character 2"},
        {"{track:x}", "\"track:x\" is not a field with a width of 1 to 9 at character 2"},
        {"{Unknown|artist}", "unknown field \"Unknown\" at character 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamePatternProblem(c.pattern).value_or("none"), c.problem) << c.pattern;
    }
    EXPECT_FALSE(NamePatternProblem(""));
    EXPECT_FALSE(NamePatternProblem("{artist}/{album|Singles}/{track:02} {title}"));
}

// Tag values are outside input: whatever they hold, the name stays one safe name per folder
// under the base folder.
TEST(NamePattern, HostileTagValuesStayInsideTheFolder) {
    const std::string longTitle(1000, 'x');
    struct Case {
        const char* artist;
        const char* title;
        bool portable;
        const char* expected;
    };
    const Case cases[] = {
        // Portable names lose their trailing dots, so ".." leaves no folder at all.
        {"..", "../../etc/passwd", true, ".._.._etc_passwd"},
        {"..", "x", false, "_/x"},
        {"/", "/abs", false, "_/_abs"},
        {"AC/DC", "Back\tin\nBlack", false, "AC_DC/Back_in_Black"},
        {"What?", "Who: \"me\" <you> | *all*", true, "What_/Who_ _me_ _you_ _ _all_"},
        {"What?", "a\\b", false, "What?/a\\b"},
        {"Band.", " Song. ", true, "Band/Song"},
        {"con", "LPT1.live", true, "con_/LPT1_.live"},
        {" . ", "x", false, "_/x"},
    };
    for (const Case& c : cases) {
        FullTag tag;
        tag.Add("ARTIST", c.artist);
        tag.Add("TITLE", c.title);
        EXPECT_EQ(Expand("{artist}/{title}", &tag, c.portable), c.expected) << c.title;
    }
    FullTag tag;
    tag.Add("ARTIST", longTitle);
    tag.Add("TITLE", longTitle);
    const std::string name = Expand("{artist}/{title}", &tag);
    const std::size_t slash = name.find('/');
    EXPECT_EQ(slash, 255U);
    // The file name leaves room for ".ogg" and a rename suffix within 255 bytes.
    EXPECT_LE(name.size() - slash - 1 + std::string_view("_12345.ogg").size(), 255U);
}

TEST(PortableName, ComposesUnicodeAndCutsOnCharacterBoundaries) {
    // "Mu" + combining diaeresis + "ller" composes to "Müller".
    EXPECT_EQ(SafeNamePart("Mu\xcc\x88ller", true), "M\xc3\xbcller");
    EXPECT_EQ(SafeNamePart("Mu\xcc\x88ller", false), "Mu\xcc\x88ller");
    // Cut to 4 bytes: the two-byte "ü" at bytes 3-4 stays whole, the next one goes.
    EXPECT_EQ(SafeNamePart("ab\xc3\xbc\xc3\xbc", true, 5), "ab\xc3\xbc");
    EXPECT_EQ(SafeNamePart("", true), "");
}

}  // namespace
}  // namespace sonalto
