/*
 * Pins down which tags a conversion target receives from a tag option, a fixed record, a path and
 * the source's own tags. OggTargetComments must answer with texts and Mp3TargetTag with an ID3v1
 * block; both give an empty optional when no tag applies. Source tags arrive as nothing, a block
 * or texts, and both functions are tried with all three forms. Small helpers build the inputs
 * afresh, so no test depends on another.
 */
#include "audio/target_tags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace sonalto {
namespace {

// The title is filled in even when the flag is on, so a result of "Entered title" would show that
// the flag was ignored.
TagInfo FixedTag(bool titleFromFileName) {
    TagInfo tag;
    tag.useFileNameAsTitle = titleFromFileName ? 1 : 0;
    SetFieldText(tag.title, "Entered title");
    SetFieldText(tag.artist, "Artist");
    SetFieldText(tag.album, "Album");
    SetFieldText(tag.year, "2003");
    SetFieldText(tag.comment, "Comment");
    tag.genre = 17;
    tag.hasTrack = 1;
    tag.track = 9;
    return tag;
}

TagTexts Titled(const std::string& title) {
    return TagTexts{.title = title};
}

// A full field has no terminator, so strnlen ends the text at the first zero or after size bytes.
// Bytes behind that zero go unseen here; only a comparison of whole blocks covers them.
std::string Field(const Id3v1Block& block, std::size_t offset, std::size_t size) {
    const char* start = reinterpret_cast<const char*>(block.data()) + offset;
    return std::string(start, strnlen(start, size));
}

// ASSERT_TRUE leaves this helper before an empty optional is dereferenced, but the calling test
// carries on.
void ExpectTexts(const std::optional<TagTexts>& texts, const TagTexts& expected) {
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->title, expected.title);
    EXPECT_EQ(texts->artist, expected.artist);
    EXPECT_EQ(texts->album, expected.album);
    EXPECT_EQ(texts->year, expected.year);
    EXPECT_EQ(texts->genre, expected.genre);
    EXPECT_EQ(texts->comment, expected.comment);
    EXPECT_EQ(texts->track, expected.track);
}

// The expected names fit a rule that drops the last four characters rather than one that looks for
// a dot: "abc" leaves nothing. The 31-byte limit must not split a character: fifteen e acute fill
// 30 bytes and a sixteenth would end at byte 32, so the cut falls at 30.
TEST(FixedTagTitle, ComesFromTheFileNameOrTheRecordAndFits31Bytes) {
    std::string accented;  // 20 characters, 40 bytes
    for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";
    const struct {
        bool fromFileName;
        std::string path;
        std::string expected;
    } cases[] = {
        {true, "/music/in a folder/my song.ogg", "my song"},
        {true, "my song.mp3", "my song"},
        {true, "/m/a.b.c.wav", "a.b.c"},
        {true, "/m/abc", ""},
        {true, "/m/A title of forty characters, too long.ogg", "A title of forty characters, to"},
        {true, "/m/" + accented + ".ogg", accented.substr(0, 30)},
        {true, "/m/ab\xC3\xA9xyz", "ab"},  // the last four characters take five bytes
        {false, "/m/my song.ogg", "Entered title"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedTagTitle(FixedTag(c.fromFileName), c.path), c.expected) << c.path;
    }
    TagInfo longTitle = FixedTag(false);
    SetFieldText(longTitle.title, std::string(40, 'x'));
    EXPECT_EQ(FixedTagTitle(longTitle, "/m/a.ogg"), std::string(31, 'x'));
}

TEST(LeadingTrackNumber, ReadsTheDigitsAtTheStart) {
    const struct {
        const char* text;
        int32_t number;
    } cases[] = {
        {"03/12", 3}, {"7", 7},  {"", 0},  {"x7", 0},
        {" 5", 5},    {"-3", 0}, {"0", 0}, {"99999999999", std::numeric_limits<int32_t>::max()}};
    // A leading space is passed over, a minus sign is not, and 0 stands both for "no number" and
    // for a real 0. Eleven nines do not fit int32_t and give its maximum.
    for (const auto& c : cases) EXPECT_EQ(LeadingTrackNumber(c.text), c.number) << c.text;
}

TEST(OggTargetComments, FixedTagGivesTheRecordWithGenreNameAndTrack) {
    ExpectTexts(OggTargetComments(TAG_FIXED, FixedTag(true), "/m/my song.wav", {}),
                {"my song", "Artist", "Album", "2003", "Rock", "Comment", "9"});

    // The track field still holds 9, so the empty text expected for it shows that hasTrack
    // decides. Genre 255 has no name and becomes an empty text too.
    TagInfo noTrack = FixedTag(false);
    noTrack.hasTrack = 0;
    noTrack.genre = 255;
    ExpectTexts(OggTargetComments(TAG_FIXED, noTrack, "/m/x.ogg", Titled("t")),
                {"Entered title", "Artist", "Album", "2003", "", "Comment", ""});
}

TEST(OggTargetComments, SourceTagsComeFromTheBlockOrTheCommentsOrNowhere) {
    // The block's own title wins over the file-name flag of the fixed tag.
    const Id3v1Block block = BuildId3v1(TagTexts{.title = "Block title",
                                                 .artist = "Block artist",
                                                 .year = "1990",
                                                 .genre = "Jazz",
                                                 .track = "4"});
    ExpectTexts(OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", block),
                {"Block title", "Block artist", "", "1990", "Jazz", "", "4"});

    // Thirty e acute are 60 bytes of UTF-8, more than a record's title holds: all carried over.
    std::string accented;
    for (int i = 0; i < 30; ++i) accented += "\xC3\xA9";
    // Each e acute takes one byte in the block, so thirty exactly fill the 30-byte title. With no
    // track set, the comment has its full 30 bytes as well.
    const Id3v1Block latin1 = BuildId3v1(TagTexts{.title = accented, .comment = accented});
    ExpectTexts(OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", latin1),
                {accented, "", "", "", "", accented, ""});

    // Comments must pass through unchanged: "03/12" is not reduced to 3 and the unknown genre
    // stays, although an MP3 block could hold neither.
    const TagTexts comments{"title", "", "album", "", "Not a genre", "", "03/12"};
    ExpectTexts(OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", comments), comments);

    EXPECT_FALSE(OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.wav", {}));
}

TEST(OggTargetComments, NoCommentsWithoutATagOption) {
    const SourceTags sources[] = {std::monostate{}, BuildId3v1(Titled("T")), Titled("T")};
    for (const int32_t option : {int32_t{TAG_NONE}, 3, -1}) {
        for (const SourceTags& source : sources) {
            EXPECT_FALSE(OggTargetComments(option, FixedTag(true), "/m/x.ogg", source)) << option;
        }
    }
}

TEST(Mp3TargetTag, FixedTagBuildsTheBlockFromTheRecordWhateverTheSource) {
    // BuildId3v1 gets no path, so the title expected from the file name has to be put into the
    // record by hand.
    TagInfo titled = FixedTag(true);
    SetFieldText(titled.title, "my song");
    const SourceTags sources[] = {std::monostate{}, BuildId3v1(Titled("Block")), Titled("Texts")};
    for (const SourceTags& source : sources) {
        const auto block = Mp3TargetTag(TAG_FIXED, FixedTag(true), "/m/my song.ogg", source);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(*block, BuildId3v1(titled));
        EXPECT_EQ(Field(*block, 3, 30), "my song");
    }
}

TEST(Mp3TargetTag, SourceCommentsBecomeTheBlock) {
    const TagTexts texts{"Title", "Artist", "Album", "1997", "trip-hop", "Comment", "03/12"};
    auto block = Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", texts);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(Field(*block, 3, 30), "Title");
    EXPECT_EQ(Field(*block, 93, 4), "1997");
    // In ID3v1.1 a zero at byte 125 marks byte 126 as the track number; "03/12" is stored there as
    // its leading number, 3.
    EXPECT_EQ((*block)[125], 0);
    EXPECT_EQ((*block)[126], 3);
    EXPECT_EQ((*block)[127], 27);  // Trip-Hop, found without regard to case

    // No track: the comment keeps all 30 bytes; an unknown genre is 255.
    const TagTexts longComment{"", "", "", "", "Nu Metal", std::string(30, 'c'), "none"};
    block = Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", longComment);
    ASSERT_TRUE(block.has_value());
    // These 30 bytes run from 97 to 126, so a track marker would have cut the text to 28.
    EXPECT_EQ(Field(*block, 97, 30), std::string(30, 'c'));
    EXPECT_EQ((*block)[127], 255);
}

TEST(Mp3TargetTag, SourceWithoutCommentsStillGetsAnEmptyBlock) {
    const auto block = Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", TagTexts{});
    ASSERT_TRUE(block.has_value());
    // An empty genre must become 255, because 0 is itself a genre (Blues). Everything between
    // "TAG" and that byte stays zero.
    Id3v1Block expected{};
    std::memcpy(expected.data(), "TAG", 3);
    expected[127] = 255;
    EXPECT_EQ(*block, expected);
}

// An MP3 source's block goes over byte for byte, including what texts could not carry (a
// genre outside the table, bytes past a zero, a track marker with track 0); a source without
// tags gives no block.
TEST(Mp3TargetTag, SourceBlockIsCarriedAsItIs) {
    Id3v1Block block{};
    std::memcpy(block.data(), "TAG", 3);
    // Nine bytes are copied: "T", a zero, "hidden" and the literal's own terminator. Rebuilding
    // the block from texts would lose "hidden", which is why the whole block is compared.
    std::memcpy(block.data() + 3, "T\0hidden", 9);
    block[126] = 0;
    block[127] = 200;
    EXPECT_EQ(Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", block), block);
    EXPECT_FALSE(Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.wav", std::monostate{}));
}

TEST(Mp3TargetTag, NoBlockWithoutATagOption) {
    const SourceTags sources[] = {std::monostate{}, BuildId3v1(Titled("T")), Titled("T")};
    for (const int32_t option : {int32_t{TAG_NONE}, 7}) {
        for (const SourceTags& source : sources) {
            EXPECT_FALSE(Mp3TargetTag(option, FixedTag(true), "/m/x.ogg", source)) << option;
        }
    }
}

}  // namespace
}  // namespace sonalto
