/*
 * Checks reading and writing of the 128-byte ID3v1 block, the Windows-1252 conversion its texts go
 * through, and the genre table. Blocks come from fixture files, from BlockWith or from BuildId3v1,
 * and are compared field by field. The offsets used throughout are title 3, artist 33, album 63,
 * year 93, comment 97, track marker 125, track 126 and genre 127.
 */
#include "audio/id3v1.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>

#include "audio/genres.h"
#include "base/text_encoding.h"
#include "encoder_test_support.h"

namespace sonalto {
namespace {

std::string FixturePath(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

Id3v1Block LastBlockOf(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    Id3v1Block block{};
    // A file shorter than one block leaves it all zero, without the TAG mark.
    if (bytes.size() >= block.size()) {
        std::copy(bytes.end() - block.size(), bytes.end(), block.begin());
    }
    return block;
}

// Bytes not written stay zero. `offset` plus the length of `bytes` must not pass the end of the
// block, as the copy is not bounded here.
Id3v1Block BlockWith(std::size_t offset, const std::string& bytes) {
    Id3v1Block block{};
    std::memcpy(block.data(), "TAG", 3);
    std::memcpy(block.data() + offset, bytes.data(), bytes.size());
    return block;
}

TEST(ParseId3v1, ReadsBlocksWrittenByLame) {
    const TagInfo v11 = ParseId3v1(LastBlockOf(FixturePath("id3v1-track7-rock.mp3")));
    EXPECT_EQ(v11.useFileNameAsTitle, 0);
    EXPECT_EQ(FieldText(v11.title), "Caf\xC3\xA9 title");
    EXPECT_EQ(FieldText(v11.artist), "Artist");
    EXPECT_EQ(FieldText(v11.album), "Album");
    EXPECT_EQ(FieldText(v11.year), "1987");
    EXPECT_EQ(FieldText(v11.comment), "Comment");
    EXPECT_EQ(v11.hasTrack, 1);
    EXPECT_EQ(v11.track, 7);
    EXPECT_EQ(v11.genre, 17);

    // Title and comment are each exactly 30 characters long, so this block also shows that a full
    // comment is kept whole when there is no track.
    const TagInfo v10 = ParseId3v1(LastBlockOf(FixturePath("id3v1-no-track.mp3")));
    EXPECT_EQ(FieldText(v10.title), "Thirty characters of a title..");
    EXPECT_EQ(FieldText(v10.comment), "A comment of thirty characters");
    EXPECT_EQ(v10.hasTrack, 0);
    EXPECT_EQ(v10.track, 0);
    EXPECT_EQ(v10.genre, 8);
    EXPECT_EQ(FieldText(v10.artist), "");
}

TEST(ParseId3v1, TrackByteDecidesTheCommentLength) {
    const std::string comment30(30, 'c');
    Id3v1Block block = BlockWith(97, comment30);
    // A zero here followed by a nonzero byte marks a track number. The comment then ends at byte
    // 124, which leaves 28 of its 30 characters.
    block[125] = 0;
    block[126] = 7;
    TagInfo tag = ParseId3v1(block);
    EXPECT_EQ(FieldText(tag.comment), std::string(28, 'c'));
    EXPECT_EQ(tag.hasTrack, 1);
    EXPECT_EQ(tag.track, 7);

    // With both bytes zero there is no track, yet the comment still stops at the zero in byte 125.
    block[126] = 0;
    tag = ParseId3v1(block);
    EXPECT_EQ(FieldText(tag.comment), std::string(28, 'c'));
    EXPECT_EQ(tag.hasTrack, 0);
    EXPECT_EQ(tag.track, 0);

    // Byte 125 is a 'c' again, so bytes 125 and 126 count as text and the comment has all 30
    // characters.
    block = BlockWith(97, comment30);
    block[127] = 255;
    tag = ParseId3v1(block);
    EXPECT_EQ(FieldText(tag.comment), comment30);
    EXPECT_EQ(tag.hasTrack, 0);
    EXPECT_EQ(tag.genre, 255);
}

TEST(ParseId3v1, FullFieldsStopAtTheirSizeAndLongUtf8IsCutAtACharacter) {
    // Title, artist and album full to the last byte: no zero separates them.
    Id3v1Block block =
        BlockWith(3, std::string(30, 't') + std::string(30, 'a') + std::string(30, 'b') + "20245");
    // The digits 20245 fill bytes 93 to 97, so the 5 is already the first byte of the comment and
    // the year reads 2024.
    TagInfo tag = ParseId3v1(block);
    EXPECT_EQ(FieldText(tag.title), std::string(30, 't'));
    EXPECT_EQ(FieldText(tag.artist), std::string(30, 'a'));
    EXPECT_EQ(FieldText(tag.album), std::string(30, 'b'));
    EXPECT_EQ(FieldText(tag.year), "2024");

    // Thirty e acute take 60 bytes in UTF-8: the record keeps the 15 that fit in 31 bytes.
    tag = ParseId3v1(BlockWith(3, std::string(30, '\xE9')));
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += "\xC3\xA9";
    EXPECT_EQ(FieldText(tag.title), expected);
}

TEST(BuildId3v1, LaysOutTheFieldsAndCutsThem) {
    const std::string title40(40, 'T');
    Id3v1Block block =
        BuildId3v1(title40, "Artist", "Album", "19999", std::string(30, 'c'), 17, 1, 300);
    EXPECT_EQ(std::memcmp(block.data(), "TAG", 3), 0);
    EXPECT_EQ(std::string(block.begin() + 3, block.begin() + 33), std::string(30, 'T'));
    // The explicit length 7 brings the zero after the name into the comparison; a plain literal
    // would stop before it.
    EXPECT_EQ(std::string(block.begin() + 33, block.begin() + 40), std::string("Artist\0", 7));
    EXPECT_EQ(std::string(block.begin() + 63, block.begin() + 68), "Album");
    EXPECT_EQ(std::string(block.begin() + 93, block.begin() + 97), "1999");
    // A track is asked for, so the comment gives up its last two bytes to the zero marker and the
    // number.
    EXPECT_EQ(std::string(block.begin() + 97, block.begin() + 125), std::string(28, 'c'));
    EXPECT_EQ(block[125], 0);
    EXPECT_EQ(block[126], 44);  // 300 mod 256
    EXPECT_EQ(block[127], 17);

    // Without the track flag the number 9 is not written and the comment takes all 30 bytes. Genre
    // 300 is kept modulo 256, which is 44.
    block = BuildId3v1("", "", "", "", std::string(30, 'c'), 300, 0, 9);
    EXPECT_EQ(std::string(block.begin() + 97, block.begin() + 127), std::string(30, 'c'));
    EXPECT_EQ(block[127], 44);
    EXPECT_TRUE(
        std::all_of(block.begin() + 3, block.begin() + 97, [](uint8_t b) { return b == 0; }));
}

TEST(BuildId3v1, WritesWindows1252AndCountsItsBytes) {
    std::string title;
    for (int i = 0; i < 31; ++i) title += "\xC3\xA9";  // 62 bytes of UTF-8, 31 characters
    // The euro sign has a place in Windows-1252, byte 0x80; the Japanese character has none and
    // becomes a question mark.
    const Id3v1Block block = BuildId3v1(title, "\xE2\x82\xAC \xE6\x97\xA5", "", "", "", 255, 0, 0);
    // The cut comes after the conversion: 31 characters make 31 bytes, of which 30 stay. Cutting
    // the UTF-8 at 30 bytes would keep only 15 characters.
    EXPECT_EQ(std::string(block.begin() + 3, block.begin() + 33), std::string(30, '\xE9'));
    EXPECT_EQ(std::string(block.begin() + 33, block.begin() + 37), std::string("\x80 ?\0", 4));

    const TagInfo back = ParseId3v1(block);
    EXPECT_EQ(FieldText(back.artist), "\xE2\x82\xAC ?");
}

// glibc's iconv is the reference for every byte Windows-1252 defines; the five it leaves
// undefined map to the C1 controls of the same value.
TEST(Windows1252, AgreesWithIconvAndRoundTripsEveryByte) {
    iconv_t toUtf8 = iconv_open("UTF-8", "WINDOWS-1252");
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
        // Puts the converter back in its initial state, so a byte that failed cannot affect the
        // next one.
        iconv(toUtf8, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toUtf8, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
            // `outLeft` is what remains of the 8 bytes: the euro sign takes three, leaves 5, and
            // so gives a string of 3.
            EXPECT_EQ(utf8, std::string(out, sizeof out - outLeft)) << "byte " << value;
        } else {
            std::string control;
            AppendUtf8(control, static_cast<char32_t>(value));
            EXPECT_EQ(utf8, control) << "byte " << value;
        }
    }
    iconv_close(toUtf8);
    // A character outside the code page gives one question mark for its four bytes, and a stray
    // invalid byte gives one too. The literal is split because the b would otherwise be read as
    // part of the hex escape.
    EXPECT_EQ(Utf8ToWindows1252("a\xF0\x9F\x8E\xB5"
                                "b\xFF"),
              "a?b?");
}

TEST(Genres, NamesAndNumbers) {
    // Numbers outside the table, below zero or from 148 up, give an empty name. The spellings
    // Psychadelic and Bebob are the ones the table must hold.
    const struct {
        int32_t number;
        const char* name;
    } names[] = {
        {0, "Blues"},      {17, "Rock"}, {67, "Psychadelic"}, {85, "Bebob"}, {144, "Trash Metal"},
        {147, "Synthpop"}, {148, ""},    {255, ""},           {-1, ""}};
    for (const auto& n : names) EXPECT_EQ(GenreName(n.number), n.name) << n.number;

    // Case is ignored, but the whole name must match: a trailing space is enough to give 255, the
    // answer for no genre.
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
