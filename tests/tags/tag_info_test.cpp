/*
 * Pins the 152-byte image of a TagInfo, offset by offset, and the way texts are cut to fit its
 * fields. TagInfoToBytes and TagInfoFromBytes are checked against fixed positions as well as
 * against each other, since a round trip alone would not notice a field that moved in both.
 */
#include "tags/tag_info.h"

#include <gtest/gtest.h>

namespace sonalto {
namespace {

TEST(TagInfo, DefaultImageIsZeroButTheFileNameFlagAndGenre) {
    const TagInfoBytes bytes = TagInfoToBytes(TagInfo{});
    ASSERT_EQ(bytes.size(), 152u);
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t expected = 0;
        if (i == 0) expected = 1;
        // The genre takes four bytes, low byte first. 255 therefore sets only offset 108 and
        // leaves 109 to 111 zero, where -1 would fill all four.
        if (i == 108) expected = 255;
        EXPECT_EQ(bytes[i], expected) << "offset " << i;
    }
}

TEST(TagInfo, ImageRoundTripsByteForByteAtTheFixedOffsets) {
    TagInfo tag;
    tag.useFileNameAsTitle = 0;
    SetFieldText(tag.title, std::string(31, 'T'));
    SetFieldText(tag.artist, "Artist");
    SetFieldText(tag.album, "Album");
    SetFieldText(tag.year, "1999");
    tag.genre = 17;
    SetFieldText(tag.comment, "Comment");
    tag.hasTrack = 1;
    // Four different bytes make the byte order visible: 4 comes first, at 148, and 1 last, at 151.
    tag.track = 0x01020304;

    const TagInfoBytes bytes = TagInfoToBytes(tag);
    EXPECT_EQ(bytes[4], 'T');
    EXPECT_EQ(bytes[34], 'T');
    EXPECT_EQ(bytes[35], 0);  // 31 characters and the terminator fit
    EXPECT_EQ(bytes[36], 'A');
    EXPECT_EQ(bytes[100], '1');
    EXPECT_EQ(bytes[108], 17);
    EXPECT_EQ(bytes[112], 'C');
    EXPECT_EQ(bytes[144], 1);
    EXPECT_EQ(bytes[148], 4);  // little-endian
    EXPECT_EQ(bytes[151], 1);

    const auto back = TagInfoFromBytes(bytes);
    ASSERT_TRUE(back.has_value());
    // Comparing the images again covers every field at once.
    EXPECT_EQ(TagInfoToBytes(*back), bytes);
    EXPECT_EQ(FieldText(back->artist), "Artist");
}

TEST(TagInfo, FromBytesRefusesOtherSizes) {
    // One byte less and one byte more than the only size accepted.
    std::vector<uint8_t> shortImage(151), longImage(153);
    EXPECT_FALSE(TagInfoFromBytes(shortImage).has_value());
    EXPECT_FALSE(TagInfoFromBytes(longImage).has_value());
}

TEST(TagInfo, TextsAreCutWithoutSplittingUtf8) {
    TagInfo tag;
    // 30 ASCII bytes then a two-byte letter: 32 bytes, one too many for the 31 usable.
    SetFieldText(tag.title, std::string(30, 'a') + "\xC3\xA9");
    EXPECT_EQ(FieldText(tag.title), std::string(30, 'a'));
    // Each euro sign takes three bytes, so five would end inside the second, and only the first
    // remains.
    EXPECT_EQ(CutUtf8("\xE2\x82\xAC\xE2\x82\xAC", 5), "\xE2\x82\xAC");
}

}  // namespace
}  // namespace sonalto
