#include "tags/target_tags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace sonalto {
namespace {

// The entered title matches no file name used here, so a result shows at once which of the two
// supplied it. Genre 17 must come out as "Rock" and the track as 9.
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

SourceTags Mp3With(const Id3v1Block& block) {
    return Mp3SourceTags{block, std::nullopt};
}

// Reads up to the first zero byte or the full field width, so a field filled to its last byte
// needs no terminator. Bytes after a zero are dropped, which is why tests that care about them
// compare whole blocks.
std::string Field(const Id3v1Block& block, std::size_t offset, std::size_t size) {
    const char* start = reinterpret_cast<const char*>(block.data()) + offset;
    return std::string(start, strnlen(start, size));
}

// The ASSERT leaves just this helper, not the calling test, but it does keep the next line from
// reading an empty optional.
void ExpectComments(const std::optional<VorbisComments>& comments, const VorbisComments& expected) {
    ASSERT_TRUE(comments.has_value());
    EXPECT_EQ(*comments, expected);
}

// The title from the file name is the stem, whatever the extension, and goes whole into the
// formats without a field limit; only the ID3v1 block cuts it, at 30 Windows-1252 characters.
TEST(FixedTagTitle, IsTheStemWholeAndOnlyId3v1CutsIt) {
    // "Müller – Straße ♪ 日本語": 33 bytes, more than a record's title holds.
    const std::string mixed =
        "M\xC3\xBCller \xE2\x80\x93 Stra\xC3\x9F"
        "e \xE2\x99\xAA "
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    // Twenty e acute: 40 bytes.
    std::string accented;
    for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";
    const struct {
        std::string path;
        std::string title;
        std::string id3v1Title;  // Windows-1252 bytes of the block
    } cases[] = {
        {"/music/in a folder/my song.ogg", "my song", "my song"},
        {"/m/tagged.flac", "tagged", "tagged"},
        {"/m/opus.opus", "opus", "opus"},
        {"/m/take.aiff", "take", "take"},
        {"/m/a.b.c.wav", "a.b.c", "a.b.c"},
        {"/m/no extension", "no extension", "no extension"},
        {"/m/.hidden.w64", ".hidden", ".hidden"},
        {"/m/" + mixed + ".flac", mixed,
         "M\xFCller \x96 Stra\xDF"
         "e ? ???"},
        {"/m/" + accented + ".oga", accented, std::string(20, '\xE9')},
        {"/m/A title of forty characters, too long.ogg", "A title of forty characters, too long",
         "A title of forty characters, t"},
        {"/m/" + std::string(40, 'x') + "\xC3\xA9.mp3", std::string(40, 'x') + "\xC3\xA9",
         std::string(30, 'x')},
    };
    for (const auto& c : cases) {
        const TagInfo tag = FixedTag(true);
        EXPECT_EQ(FixedTagTitle(tag, c.path), c.title) << c.path;
        const auto comments = OggTargetComments(TAG_FIXED, tag, c.path, {});
        ASSERT_TRUE(comments.has_value());
        EXPECT_EQ(comments->front(), "TITLE=" + c.title) << c.path;
        const auto id3v2 = Mp3TargetFullTag(TAG_FIXED, tag, c.path, {});
        ASSERT_TRUE(id3v2.has_value());
        EXPECT_EQ(id3v2->Values("TITLE"), std::vector<std::string>{c.title}) << c.path;
        const auto block = Mp3TargetTag(TAG_FIXED, tag, c.path, {});
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(Field(*block, 3, 30), c.id3v1Title) << c.path;
        // The other fields of the block stay the record's, with its track.
        EXPECT_EQ(Field(*block, 33, 30), "Artist");
        EXPECT_EQ((*block)[126], 9);
    }
    EXPECT_EQ(FixedTagTitle(FixedTag(false), "/m/my song.ogg"), "Entered title");
}

TEST(LeadingTrackNumber, ReadsTheDigitsAtTheStart) {
    // Leading spaces are skipped and reading stops at the first non-digit, so "03/12" is 3. A sign
    // is not accepted, text without leading digits gives 0, and a number too large for int32_t
    // stops at its maximum.
    const struct {
        const char* text;
        int32_t number;
    } cases[] = {
        {"03/12", 3}, {"7", 7},  {"", 0},  {"x7", 0},
        {" 5", 5},    {"-3", 0}, {"0", 0}, {"99999999999", std::numeric_limits<int32_t>::max()}};
    for (const auto& c : cases) EXPECT_EQ(LeadingTrackNumber(c.text), c.number) << c.text;
}

TEST(OggTargetComments, FixedTagGivesTheRecordWithGenreNameAndTrack) {
    ExpectComments(OggTargetComments(TAG_FIXED, FixedTag(true), "/m/my song.wav", {}),
                   {"TITLE=my song", "ARTIST=Artist", "ALBUM=Album", "DATE=2003", "GENRE=Rock",
                    "COMMENT=Comment", "TRACKNUMBER=9"});

    // The track stays 9 in the record, so its absence below comes from hasTrack alone. Genre 255
    // has no name and gives no GENRE comment, and the source's own title is ignored.
    TagInfo noTrack = FixedTag(false);
    noTrack.hasTrack = 0;
    noTrack.genre = 255;
    ExpectComments(
        OggTargetComments(TAG_FIXED, noTrack, "/m/x.ogg", VorbisComments{"TITLE=t"}),
        {"TITLE=Entered title", "ARTIST=Artist", "ALBUM=Album", "DATE=2003", "COMMENT=Comment"});
}

TEST(OggTargetComments, SourceTagsComeFromTheMp3TagsOrTheCommentsOrNowhere) {
    // The block's own title wins over the file-name flag of the fixed tag.
    const Id3v1Block block = BuildId3v1(TagTexts{.title = "Block title",
                                                 .artist = "Block artist",
                                                 .year = "1990",
                                                 .genre = "Jazz",
                                                 .track = "4"});
    // The block has no album or comment, and empty fields give no entry at all, so DATE follows
    // ARTIST directly.
    ExpectComments(
        OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", Mp3With(block)),
        {"TITLE=Block title", "ARTIST=Block artist", "DATE=1990", "GENRE=Jazz", "TRACKNUMBER=4"});

    // Thirty e acute are 60 bytes of UTF-8, more than a record's title holds: all carried over.
    std::string accented;
    for (int i = 0; i < 30; ++i) accented += "\xC3\xA9";
    // Each accented letter takes one byte in the block, so thirty fill the 30-byte title exactly.
    // The comment also keeps all thirty because no track is set to take its last two bytes.
    const Id3v1Block latin1 = BuildId3v1(TagTexts{.title = accented, .comment = accented});
    ExpectComments(OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", Mp3With(latin1)),
                   {"TITLE=" + accented, "COMMENT=" + accented});

    // An ID3v2 field wins over the block's; the block fills what the ID3v2 tag lacks. Every
    // other field and picture of the ID3v2 tag goes over too.
    FullTag id3v2 = FullTagOfTexts(
        TagTexts{.title = "A title longer than the thirty bytes of a block", .genre = "Chillwave"});
    id3v2.Add("ALBUMARTIST", "Album Artist");
    // Adding a name twice keeps both values, and each must become a comment of its own.
    id3v2.Add("COMPOSER", "One");
    id3v2.Add("COMPOSER", "Two");
    id3v2.pictures = {TagPicture{"image/png", "front", TagPicture::kFrontCover, {1, 2, 3}},
                      TagPicture{"image/png", "back", 4, {4, 5}}};
    const auto both =
        OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", Mp3SourceTags{block, id3v2});
    ASSERT_TRUE(both.has_value());
    // Five standard fields (title, artist, date, genre, track), then ALBUMARTIST, two COMPOSER
    // values and two pictures make ten. With no album, GENRE sits at index 3.
    ASSERT_EQ(both->size(), 10u);
    EXPECT_EQ((*both)[0], "TITLE=A title longer than the thirty bytes of a block");
    EXPECT_EQ((*both)[1], "ARTIST=Block artist");
    EXPECT_EQ((*both)[3], "GENRE=Chillwave");
    EXPECT_EQ((*both)[5], "ALBUMARTIST=Album Artist");
    EXPECT_EQ((*both)[6], "COMPOSER=One");
    EXPECT_EQ((*both)[7], "COMPOSER=Two");
    // Decoding the comments again checks the type, description, kind, data and order of both
    // pictures without spelling out their encoded text.
    EXPECT_EQ(FullTagOfComments(*both).pictures, id3v2.pictures);

    // OGG to OGG: every comment, whatever its key, as it is.
    const VorbisComments comments{"title=title",
                                  "ALBUM=album",
                                  "GENRE=Not a genre",
                                  "TRACKNUMBER=03/12",
                                  "REPLAYGAIN_TRACK_GAIN=-6.5 dB",
                                  "LYRICS=" + std::string(3000, 'l')};
    ExpectComments(OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", comments),
                   comments);

    // A source without tags gives no comments at all; the fixed tag does not step in for it.
    EXPECT_FALSE(OggTargetComments(TAG_FROM_SOURCE, FixedTag(true), "/m/x.wav", {}));
}

TEST(OggTargetComments, NoCommentsWithoutATagOption) {
    const SourceTags sources[] = {std::monostate{}, Mp3With(BuildId3v1(Titled("T"))),
                                  VorbisComments{"TITLE=T"}};
    // Values outside the known options act like TAG_NONE. The cast gives the braced list a single
    // element type, which its deduction needs.
    for (const int32_t option : {int32_t{TAG_NONE}, 3, -1}) {
        for (const SourceTags& source : sources) {
            EXPECT_FALSE(OggTargetComments(option, FixedTag(true), "/m/x.ogg", source)) << option;
            EXPECT_FALSE(Mp3TargetFullTag(option, FixedTag(true), "/m/x.ogg", source)) << option;
        }
    }
}

TEST(Mp3TargetTag, FixedTagBuildsTheBlockFromTheRecordWhateverTheSource) {
    // BuildId3v1 and TagTextsOf get no path, so the title expected from the file name is written
    // into the record beforehand.
    TagInfo titled = FixedTag(true);
    SetFieldText(titled.title, "my song");
    const SourceTags sources[] = {std::monostate{}, Mp3With(BuildId3v1(Titled("Block"))),
                                  VorbisComments{"TITLE=Texts"}};
    for (const SourceTags& source : sources) {
        const auto block = Mp3TargetTag(TAG_FIXED, FixedTag(true), "/m/my song.ogg", source);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(*block, BuildId3v1(titled));
        EXPECT_EQ(Field(*block, 3, 30), "my song");
        // The ID3v2 tag has the same texts, within the record's limits too.
        const auto full = Mp3TargetFullTag(TAG_FIXED, FixedTag(true), "/m/my song.ogg", source);
        ASSERT_TRUE(full.has_value());
        EXPECT_EQ(*full, FullTagOfTexts(TagTextsOf(titled)));
    }
}

TEST(Mp3TargetTag, SourceCommentsBecomeTheBlock) {
    const VorbisComments texts{"TITLE=Title",    "ARTIST=Artist",   "ALBUM=Album",      "DATE=1997",
                               "GENRE=trip-hop", "COMMENT=Comment", "TRACKNUMBER=03/12"};
    auto block = Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", texts);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(Field(*block, 3, 30), "Title");
    EXPECT_EQ(Field(*block, 93, 4), "1997");
    // In ID3v1.1 a zero at byte 125 marks byte 126 as the track number; "03/12" is stored as 3.
    EXPECT_EQ((*block)[125], 0);
    EXPECT_EQ((*block)[126], 3);
    EXPECT_EQ((*block)[127], 27);  // Trip-Hop, found without regard to case

    // No track: the comment keeps all 30 bytes; an unknown genre is 255.
    const VorbisComments longComment{"GENRE=Nu Metal", "COMMENT=" + std::string(30, 'c'),
                                     "TRACKNUMBER=none"};
    // "none" reads as track 0, so no marker is written and the comment runs through bytes 97 to
    // 126. With a track it would have just 28 bytes.
    block = Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", longComment);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(Field(*block, 97, 30), std::string(30, 'c'));
    EXPECT_EQ((*block)[127], 255);
}

TEST(Mp3TargetTag, SourceWithoutCommentsStillGetsAnEmptyBlock) {
    // An empty comment list still counts as a tagged source, unlike std::monostate, which gives no
    // block.
    const auto block = Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.ogg", VorbisComments{});
    ASSERT_TRUE(block.has_value());
    Id3v1Block expected{};
    std::memcpy(expected.data(), "TAG", 3);
    // Zero is itself a valid genre, so a block without one must hold 255 here.
    expected[127] = 255;
    EXPECT_EQ(*block, expected);
}

// An MP3 source's block goes over byte for byte, including what texts could not carry (a
// genre outside the table, bytes past a zero, a track marker with track 0); a source without
// tags gives no block.
TEST(Mp3TargetTag, SourceBlockIsCarriedAsItIs) {
    Id3v1Block block{};
    std::memcpy(block.data(), "TAG", 3);
    // Nine bytes are the T, the embedded zero, the six hidden letters and the literal's closing
    // zero. Rebuilding the block from texts would lose everything after the T.
    std::memcpy(block.data() + 3, "T\0hidden", 9);
    block[126] = 0;
    block[127] = 200;
    // Comparing the optional directly with the block also fails when no block is returned.
    EXPECT_EQ(Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", Mp3With(block)), block);
    EXPECT_FALSE(Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.wav", std::monostate{}));
    EXPECT_FALSE(Mp3TargetFullTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.wav", std::monostate{}));

    // With only an ID3v2 tag, the block is built from its texts.
    const Mp3SourceTags onlyId3v2{std::nullopt, FullTagOfTexts(Titled("From ID3v2"))};
    // The missing block is filled from the ID3v2 title, not from the fixed tag, whose title would
    // have been "x".
    const auto built = Mp3TargetTag(TAG_FROM_SOURCE, FixedTag(true), "/m/x.mp3", onlyId3v2);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(*built, BuildId3v1(Titled("From ID3v2")));
}

TEST(Mp3TargetTag, NoBlockWithoutATagOption) {
    const SourceTags sources[] = {std::monostate{}, Mp3With(BuildId3v1(Titled("T"))),
                                  VorbisComments{"TITLE=T"}};
    // The ID3v1 block follows the same rule as the other two targets: an unknown option, here 7,
    // writes nothing even when the source has tags.
    for (const int32_t option : {int32_t{TAG_NONE}, 7}) {
        for (const SourceTags& source : sources) {
            EXPECT_FALSE(Mp3TargetTag(option, FixedTag(true), "/m/x.ogg", source)) << option;
        }
    }
}

}  // namespace
}  // namespace sonalto
