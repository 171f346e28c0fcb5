#include "tags/id3v2.h"

#include <gtest/gtest.h>

#include <string>

#include "codecs/mp3_decoder.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {
namespace {

std::string TagFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

// The ID3v2 tags of MP3 files as lame, ffmpeg and mutagen write them, read at open: Latin,
// Cyrillic and Japanese texts longer than an ID3v1 field, an album artist, a disc and a cover.
TEST(Id3v2, ReadsTheTagsOfToolsInEveryScript) {
    const struct {
        const char* file;
        FullTag expected;
        const char* coverMime;  // nullptr: no cover
    } cases[] = {
        {"id3v23-latin-only.mp3",
         {{"Caf\xC3\xA9 au lait, a title longer than thirty bytes", "Zo\xC3\xAB", "Album", "2004",
           "Chanson", "Latin comment", "5/9"}},
         nullptr},
        {"id3v24-cyrillic.mp3",
         {{"Пісня про рушник, довша за тридцять байтів", "Гурт", "Альбом", "2019", "Фолк",
           "Коментар", "3/12"},
          "Різні виконавці",
          "1/2"},
         nullptr},
        // Version 2.3 in UTF-16; the genre is the ID3v1 reference "(13)".
        {"id3v23-cjk-cover.mp3",
         {{"夜に駆ける、三十バイトより長い題名", "ヨアソビ", "ザ・ブック", "2021", "Pop", "注釈",
           "1/10"},
          "合唱団",
          "2"},
         "image/png"},
    };
    for (const auto& c : cases) {
        CMp3Decoder decoder;
        ASSERT_TRUE(decoder.Open(TagFixture(c.file))) << c.file;
        const FullTag* tag = decoder.GetId3v2Tag();
        ASSERT_NE(tag, nullptr) << c.file;
        EXPECT_EQ(tag->texts, c.expected.texts) << c.file;
        EXPECT_EQ(tag->albumArtist, c.expected.albumArtist) << c.file;
        EXPECT_EQ(tag->disc, c.expected.disc) << c.file;
        if (c.coverMime == nullptr) {
            EXPECT_FALSE(tag->cover) << c.file;
        } else {
            ASSERT_TRUE(tag->cover) << c.file;
            EXPECT_EQ(tag->cover->mimeType, c.coverMime);
            EXPECT_EQ(tag->cover->type, TagPicture::kFrontCover);
            EXPECT_EQ(tag->cover->description, "表紙");
            ASSERT_GT(tag->cover->data.size(), 8u);
            EXPECT_EQ(tag->cover->data[1], 'P');  // "\x89PNG"
        }
        // The decoder still starts at the first frame and decodes to the end.
        PcmChunk chunk{};
        std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
        chunk.left = left.data();
        chunk.right = right.data();
        long samples = 0;
        while (decoder.Read(chunk) && chunk.count > 0) samples += chunk.count;
        EXPECT_GT(samples, 500) << c.file;
    }

    CMp3Decoder untagged;
    ASSERT_TRUE(untagged.Open(TagFixture("id3v1-track7-rock.mp3")));
    EXPECT_EQ(untagged.GetId3v2Tag(), nullptr);
}

// Version 2.2, which no tool of today writes: three-letter frame names, PIC with a format.
TEST(Id3v2, ReadsVersionTwoPointTwo) {
    std::string frames;
    auto frame = [&frames](const std::string& id, const std::string& body) {
        frames += id;
        frames += static_cast<char>(body.size() >> 16);
        frames += static_cast<char>(body.size() >> 8);
        frames += static_cast<char>(body.size());
        frames += body;
    };
    frame("TT2", std::string("\0Old title", 10));
    frame("TP1", std::string("\0Old artist", 11));
    frame("TRK", std::string("\0"
                             "4",
                             2));
    frame("PIC", std::string("\0JPG\x03"
                             "cover\0\xFF\xD8\xFF\xE0",
                             15));
    std::string tag = std::string("ID3\x02\x00\x00", 6);
    const std::size_t size = frames.size() + 16;  // some padding after the frames
    for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((size >> shift) & 0x7F);
    tag += frames + std::string(16, '\0');

    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(tag.data()), tag.size());
    EXPECT_EQ(Id3v2TagSize(bytes.first<kId3v2HeaderSize>()), tag.size());
    const auto parsed = ParseId3v2(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->texts.title, "Old title");
    EXPECT_EQ(parsed->texts.artist, "Old artist");
    EXPECT_EQ(parsed->texts.track, "4");
    ASSERT_TRUE(parsed->cover);
    EXPECT_EQ(parsed->cover->description, "cover");
    EXPECT_EQ(parsed->cover->data, (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
}

TEST(Id3v2, TagSizeComesFromTheSynchsafeHeader) {
    const struct {
        std::array<uint8_t, 10> header;
        std::size_t size;
    } cases[] = {
        {{'I', 'D', '3', 4, 0, 0, 0, 0, 0x02, 0x01}, 10 + 257},
        {{'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 0x05}, 10 + 5 + 10},  // with a footer
        {{'I', 'D', '3', 3, 0, 0x10, 0, 0, 0, 0x05}, 10 + 5},       // no footers before 2.4
        {{'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, 10 + 0x0FFFFFFF},
        {{'I', 'D', '3', 4, 0, 0, 0, 0, 0x80, 0}, 0},  // not synchsafe
        {{'T', 'A', 'G', 4, 0, 0, 0, 0, 0, 1}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Id3v2TagSize(c.header), c.size);
}

// What is built is version 2.4 in UTF-8 and reads back whole; an empty tag builds nothing.
TEST(Id3v2, BuildsVersionTwoPointFourThatReadsBack) {
    const FullTag tag{
        {"題名 Title", "Артист", "Album", "2020", "Free-form genre", "A comment", "07/10"},
        "Album Artist",
        "1/2",
        TagPicture{"image/jpeg", "front", TagPicture::kFrontCover, {0xFF, 0xD8, 1}}};
    const std::vector<uint8_t> bytes = BuildId3v2(tag);
    ASSERT_GT(bytes.size(), kId3v2HeaderSize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ID3\x04");
    EXPECT_EQ(Id3v2TagSize(std::span(bytes).first<kId3v2HeaderSize>()), bytes.size());
    EXPECT_EQ(ParseId3v2(bytes), tag);

    EXPECT_TRUE(BuildId3v2(FullTag{}).empty());
    // A track that is no number is left out, as in an ID3v1 block.
    const auto noTrack = ParseId3v2(BuildId3v2(FullTag{{.title = "t", .track = "none"}}));
    ASSERT_TRUE(noTrack);
    EXPECT_EQ(noTrack->texts.track, "");
}

TEST(VorbisCommentTags, PicturesAndTheFullTagGoBothWays) {
    const FullTag tag{{"Title", "", "", "", "", "", "3"},
                      "Various",
                      "2/3",
                      TagPicture{"image/png", "front", TagPicture::kFrontCover, {0x89, 'P', 'N'}}};
    const VorbisComments comments = CommentsOfFullTag(tag);
    ASSERT_EQ(comments.size(), 5u);
    EXPECT_EQ(comments[0], "TITLE=Title");
    EXPECT_EQ(comments[1], "TRACKNUMBER=3");
    EXPECT_EQ(comments[2], "ALBUMARTIST=Various");
    EXPECT_EQ(comments[3], "DISCNUMBER=2/3");
    EXPECT_TRUE(comments[4].starts_with("METADATA_BLOCK_PICTURE="));
    EXPECT_EQ(FullTagOfComments(comments), tag);

    // The front cover wins over an earlier picture of another type; junk is no picture.
    TagPicture back = *tag.cover;
    back.type = 4;
    const VorbisComments two{"METADATA_BLOCK_PICTURE=" + PictureCommentValue(back),
                             "metadata_block_picture=not base64 at all",
                             "METADATA_BLOCK_PICTURE=" + PictureCommentValue(*tag.cover)};
    EXPECT_EQ(FullTagOfComments(two).cover, tag.cover);
    EXPECT_FALSE(PictureOfCommentValue("AAAA"));
}

}  // namespace
}  // namespace sonalto
