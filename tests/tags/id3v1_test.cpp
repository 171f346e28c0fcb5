/*
 * Checks how 128-byte ID3v1 blocks are read and built, together with the Windows-1252 conversion
 * and the genre table behind their texts and genre byte. Blocks to parse come from the end of
 * fixture files or from BlockWith, and most of the parsed results go through ExpectTexts or direct
 * comparisons. The building tests look at raw offsets instead, so an error shared by the parser
 * and the builder cannot hide itself. The fields lie at 3 (title), 33 (artist), 63 (album), 93
 * (year), 97 (comment) and 127 (genre).
 */
#include "tags/id3v1.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>

#include "base/text_encoding.h"
#include "codecs/encoder_test_support.h"
#include "tags/genres.h"

namespace sonalto {
namespace {

std::string FixturePath(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

// An ID3v1 block is the last thing in a file. A file that is missing or shorter than a block gives
// all zeros, so the comparison of the texts fails rather than the copy reading before the start of
// the vector.
Id3v1Block LastBlockOf(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    Id3v1Block block{};
    if (bytes.size() >= block.size()) {
        std::copy(bytes.end() - block.size(), bytes.end(), block.begin());
    }
    return block;
}

// The caller keeps offset plus length within the block, as memcpy checks nothing. Bytes not set
// stay zero, including the genre byte, where zero is the number of "Blues" and not the absence of
// a genre.
Id3v1Block BlockWith(std::size_t offset, const std::string& bytes) {
    Id3v1Block block{};
    std::memcpy(block.data(), "TAG", 3);
    std::memcpy(block.data() + offset, bytes.data(), bytes.size());
    return block;
}

void ExpectTexts(const TagTexts& texts, const TagTexts& expected) {
    EXPECT_EQ(texts.title, expected.title);
    EXPECT_EQ(texts.artist, expected.artist);
    EXPECT_EQ(texts.album, expected.album);
    EXPECT_EQ(texts.year, expected.year);
    EXPECT_EQ(texts.genre, expected.genre);
    EXPECT_EQ(texts.comment, expected.comment);
    EXPECT_EQ(texts.track, expected.track);
}

TEST(ParseId3v1, ReadsBlocksWrittenByLame) {
    ExpectTexts(ParseId3v1(LastBlockOf(FixturePath("id3v1-track7-rock.mp3"))),
                {"Caf\xC3\xA9 title", "Artist", "Album", "1987", "Rock", "Comment", "7"});
    // Title and comment are exactly 30 characters here, so both fill their fields with no zero to
    // end them.
    ExpectTexts(ParseId3v1(LastBlockOf(FixturePath("id3v1-no-track.mp3"))),
                {"Thirty characters of a title..", "", "", "", "Jazz",
                 "A comment of thirty characters", ""});
}

TEST(ParseId3v1, TrackByteDecidesTheCommentLength) {
    const std::string comment30(30, 'c');
    Id3v1Block block = BlockWith(97, comment30);
    // A zero at 125 marks the next byte as a track number, which leaves the comment 97 to 124, or
    // 28 bytes.
    block[125] = 0;
    block[126] = 7;
    TagTexts texts = ParseId3v1(block);
    EXPECT_EQ(texts.comment, std::string(28, 'c'));
    EXPECT_EQ(texts.track, "7");

    // Track 0 means no track, but the zero at 125 still ends the comment after 28 characters.
    block[126] = 0;
    texts = ParseId3v1(block);
    EXPECT_EQ(texts.comment, std::string(28, 'c'));
    EXPECT_EQ(texts.track, "");

    // With a letter at 125 there is no marker, so byte 126 belongs to the comment and must not be
    // read as track 99, the code of 'c'.
    block = BlockWith(97, comment30);
    block[127] = 255;
    texts = ParseId3v1(block);
    EXPECT_EQ(texts.comment, comment30);
    EXPECT_EQ(texts.track, "");
    EXPECT_EQ(texts.genre, "");
}

TEST(ParseId3v1, FullFieldsStopAtTheirSizeAndTextsComeWhole) {
    // Title, artist and album full to the last byte: no zero separates them.
    Id3v1Block block =
        BlockWith(3, std::string(30, 't') + std::string(30, 'a') + std::string(30, 'b') + "20245");
    TagTexts texts = ParseId3v1(block);
    EXPECT_EQ(texts.title, std::string(30, 't'));
    EXPECT_EQ(texts.artist, std::string(30, 'a'));
    EXPECT_EQ(texts.album, std::string(30, 'b'));
    // The year takes offsets 93 to 96. The fifth digit lands at 97, the first byte of the comment,
    // and must not be drawn into the year.
    EXPECT_EQ(texts.year, "2024");

    // Thirty e acute take 60 bytes in UTF-8, more than a record holds: all of them come.
    std::string accented;
    for (int i = 0; i < 30; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(ParseId3v1(BlockWith(3, std::string(30, '\xE9'))).title, accented);
}

TEST(BuildId3v1, LaysOutTheFieldsAndCutsThem) {
    const std::string title40(40, 'T');
    Id3v1Block block = BuildId3v1(
        TagTexts{title40, "Artist", "Album", "19999", "rock", std::string(30, 'c'), "300/400"});
    EXPECT_EQ(std::memcmp(block.data(), "TAG", 3), 0);
    EXPECT_EQ(std::string(block.begin() + 3, block.begin() + 33), std::string(30, 'T'));
    // The explicit length keeps the zero in the expected string, so this also checks that the
    // artist is followed by padding.
    EXPECT_EQ(std::string(block.begin() + 33, block.begin() + 40), std::string("Artist\0", 7));
    EXPECT_EQ(std::string(block.begin() + 63, block.begin() + 68), "Album");
    EXPECT_EQ(std::string(block.begin() + 93, block.begin() + 97), "1999");
    // The track needs bytes 125 and 126, so the 30 letters are cut to 28.
    EXPECT_EQ(std::string(block.begin() + 97, block.begin() + 125), std::string(28, 'c'));
    EXPECT_EQ(block[125], 0);
    // Only the number before the slash counts, and the byte keeps its low eight bits: 300 - 256 =
    // 44.
    EXPECT_EQ(block[126], 44);  // 300 mod 256
    EXPECT_EQ(block[127], 17);

    // Without a number above 0 in the track text there is no track; an unknown genre is 255.
    for (const char* track : {"", "0", "none"}) {
        block = BuildId3v1(
            TagTexts{.genre = "Nu Metal", .comment = std::string(30, 'c'), .track = track});
        // With no track to store, the comment gets all 30 bytes, up to and including 126.
        EXPECT_EQ(std::string(block.begin() + 97, block.begin() + 127), std::string(30, 'c'))
            << track;
        EXPECT_EQ(block[127], 255);
        EXPECT_TRUE(
            std::all_of(block.begin() + 3, block.begin() + 97, [](uint8_t b) { return b == 0; }));
    }
}

// A record's numbers go in as they are, also those that no text could carry.
TEST(BuildId3v1, TakesARecordsGenreAndTrackAsTheyAre) {
    TagInfo tag;
    SetFieldText(tag.title, "Title");
    // 31 bytes are the most the record's field holds, one more than the block's comment can take,
    // so the builder has to cut in every case.
    SetFieldText(tag.comment, std::string(31, 'c'));
    // Genre and track keep their low byte: genre 300 gives 44, track -1 gives 255 and track 256
    // gives 0. hasTrack alone decides on the marker, so track 0 with hasTrack set still shortens
    // the comment to 28. Genre 200 has no name in the table and is written all the same.
    const struct {
        int32_t genre, hasTrack, track;
        uint8_t genreByte;
        std::size_t commentBytes;
        uint8_t trackMarker, trackByte;
    } cases[] = {
        {17, 1, 9, 17, 28, 0, 9},      {300, 0, 9, 44, 30, 'c', 'c'}, {200, 1, 0, 200, 28, 0, 0},
        {255, 1, -1, 255, 28, 0, 255}, {255, 1, 256, 255, 28, 0, 0},
    };
    // One tag serves all cases, so each sets all three numbers and nothing is left over from the
    // case before.
    for (const auto& c : cases) {
        tag.genre = c.genre;
        tag.hasTrack = c.hasTrack;
        tag.track = c.track;
        const Id3v1Block block = BuildId3v1(tag);
        EXPECT_EQ(std::string(block.begin() + 3, block.begin() + 8), "Title");
        EXPECT_EQ(std::string(block.begin() + 97, block.begin() + 97 + c.commentBytes),
                  std::string(c.commentBytes, 'c'));
        EXPECT_EQ(block[125], c.trackMarker) << c.genre << " " << c.track;
        EXPECT_EQ(block[126], c.trackByte) << c.genre << " " << c.track;
        EXPECT_EQ(block[127], c.genreByte) << c.genre << " " << c.track;
    }
}

TEST(BuildId3v1, WritesWindows1252AndCountsItsBytes) {
    std::string title;
    for (int i = 0; i < 31; ++i) title += "\xC3\xA9";  // 62 bytes of UTF-8, 31 characters
    const Id3v1Block block =
        BuildId3v1(TagTexts{.title = title, .artist = "\xE2\x82\xAC \xE6\x97\xA5"});
    // The cut comes after the conversion: 30 letters of one byte each remain. Cutting the UTF-8 at
    // 30 bytes would have left only 15.
    EXPECT_EQ(std::string(block.begin() + 3, block.begin() + 33), std::string(30, '\xE9'));
    // The euro sign is the single byte 0x80, and the Japanese character, which Windows-1252 lacks,
    // becomes one question mark, not one for each of its three bytes.
    EXPECT_EQ(std::string(block.begin() + 33, block.begin() + 37), std::string("\x80 ?\0", 4));
    EXPECT_EQ(ParseId3v1(block).artist, "\xE2\x82\xAC ?");
}

// glibc's iconv is the reference for every byte Windows-1252 defines; the five it leaves
// undefined map to the C1 controls of the same value.
TEST(Windows1252, AgreesWithIconvAndRoundTripsEveryByte) {
    iconv_t toUtf8 = iconv_open("UTF-8", "WINDOWS-1252");
    // An assertion that stops the test, since the loop would otherwise pass an invalid descriptor
    // to iconv.
    ASSERT_NE(toUtf8, reinterpret_cast<iconv_t>(-1));
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::string utf8 = Windows1252ToUtf8(byte);
        EXPECT_EQ(Utf8ToWindows1252(utf8), byte) << "byte " << value;

        char in[1] = {static_cast<char>(value)};
        char out[8] = {};
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        // Null buffers reset the converter, so a byte it refused cannot affect the next one.
        iconv(toUtf8, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toUtf8, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
            // iconv lowers outLeft by what it wrote, so the difference is the length of the
            // result. This also works for byte 0, whose output is a zero byte.
            EXPECT_EQ(utf8, std::string(out, sizeof out - outLeft)) << "byte " << value;
        } else {
            std::string control;
            // Byte 0x81, for example, must come out as U+0081, which is C2 81 in UTF-8.
            AppendUtf8(control, static_cast<char32_t>(value));
            EXPECT_EQ(utf8, control) << "byte " << value;
        }
    }
    iconv_close(toUtf8);
    // A four-byte character and a stray 0xFF each become one question mark. The literal is split
    // because the b would otherwise be read as another hex digit of \xB5.
    EXPECT_EQ(Utf8ToWindows1252("a\xF0\x9F\x8E\xB5"
                                "b\xFF"),
              "a?b?");
}

TEST(Genres, NamesAndNumbers) {
    // The names are compared letter for letter, so "Psychadelic", "Bebob" and "Trash Metal" must
    // stay spelled this way in the table. 147 is the last number with a name; those beyond it and
    // negative ones give an empty text.
    const struct {
        int32_t number;
        const char* name;
    } names[] = {
        {0, "Blues"},      {17, "Rock"}, {67, "Psychadelic"}, {85, "Bebob"}, {144, "Trash Metal"},
        {147, "Synthpop"}, {148, ""},    {255, ""},           {-1, ""}};
    for (const auto& n : names) EXPECT_EQ(GenreName(n.number), n.name) << n.number;

    // Case is ignored, but the whole text must match: the trailing space in "Rock " already gives
    // 255, the number for no known genre.
    EXPECT_EQ(GenreNumber("rock"), 17);
    EXPECT_EQ(GenreNumber("ROCK"), 17);
    EXPECT_EQ(GenreNumber("r&b"), 14);
    EXPECT_EQ(GenreNumber(""), 255);
    EXPECT_EQ(GenreNumber("Rock "), 255);
    EXPECT_EQ(GenreNumber("Nu Metal"), 255);
    // Every entry is found under its own name: no name repeats and none is empty.
    for (int32_t i = 0; i < kGenreCount; ++i) EXPECT_EQ(GenreNumber(GenreName(i)), i);
}

}  // namespace
}  // namespace sonalto
