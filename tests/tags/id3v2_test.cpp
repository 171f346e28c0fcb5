#include "tags/id3v2.h"

#include <gtest/gtest.h>

#include <string>

#include "codecs/decoders/mp3_decoder.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {
namespace {

std::string TagFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

// The ID3v2 tags of MP3 files as lame, ffmpeg and mutagen write them, read at open: Latin,
// Cyrillic and Japanese texts longer than an ID3v1 field, an album artist, a disc and a cover.
// A track or disc with its total comes as number and total.
TEST(Id3v2, ReadsTheTagsOfToolsInEveryScript) {
    const struct {
        const char* file;
        TagFields expected;     // TSSE, the encoder and its settings, is not carried
        const char* coverMime;  // nullptr: no cover
    } cases[] = {
        {"id3v23-latin-only.mp3",
         {{"TITLE", {"Caf\xC3\xA9 au lait, a title longer than thirty bytes"}},
          {"ARTIST", {"Zo\xC3\xAB"}},
          {"ALBUM", {"Album"}},
          {"DATE", {"2004"}},
          {"GENRE", {"Chanson"}},
          {"COMMENT", {"Latin comment"}},
          {"TRACKNUMBER", {"5"}},
          {"TRACKTOTAL", {"9"}}},
         nullptr},
        {"id3v24-cyrillic.mp3",
         {{"TITLE", {"Пісня про рушник, довша за тридцять байтів"}},
          {"ARTIST", {"Гурт"}},
          {"ALBUM", {"Альбом"}},
          {"DATE", {"2019"}},
          {"GENRE", {"Фолк"}},
          {"COMMENT", {"Коментар"}},
          {"TRACKNUMBER", {"3"}},
          {"TRACKTOTAL", {"12"}},
          {"ALBUMARTIST", {"Різні виконавці"}},
          {"DISCNUMBER", {"1"}},
          {"DISCTOTAL", {"2"}}},
         nullptr},
        // Version 2.3 in UTF-16; the genre is the ID3v1 reference "(13)".
        {"id3v23-cjk-cover.mp3",
         {{"TITLE", {"夜に駆ける、三十バイトより長い題名"}},
          {"ARTIST", {"ヨアソビ"}},
          {"ALBUM", {"ザ・ブック"}},
          {"DATE", {"2021"}},
          {"GENRE", {"Pop"}},
          {"COMMENT", {"注釈"}},
          {"TRACKNUMBER", {"1"}},
          {"TRACKTOTAL", {"10"}},
          {"ALBUMARTIST", {"合唱団"}},
          {"DISCNUMBER", {"2"}}},
         "image/png"},
    };
    for (const auto& c : cases) {
        CMp3Decoder decoder;
        ASSERT_TRUE(decoder.Open(TagFixture(c.file))) << c.file;
        const FullTag* tag = decoder.GetId3v2Tag();
        ASSERT_NE(tag, nullptr) << c.file;
        EXPECT_EQ(tag->fields, c.expected) << c.file;
        if (c.coverMime == nullptr) {
            EXPECT_TRUE(tag->pictures.empty()) << c.file;
        } else {
            ASSERT_EQ(tag->pictures.size(), 1u) << c.file;
            const TagPicture& cover = tag->pictures.front();
            EXPECT_EQ(cover.mimeType, c.coverMime);
            EXPECT_EQ(cover.type, TagPicture::kFrontCover);
            EXPECT_EQ(cover.description, "表紙");
            ASSERT_GT(cover.data.size(), 8u);
            EXPECT_EQ(cover.data[1], 'P');  // "\x89PNG"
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
    EXPECT_EQ(
        parsed->fields,
        (TagFields{{"TITLE", {"Old title"}}, {"ARTIST", {"Old artist"}}, {"TRACKNUMBER", {"4"}}}));
    ASSERT_EQ(parsed->pictures.size(), 1u);
    EXPECT_EQ(parsed->pictures[0].description, "cover");
    EXPECT_EQ(parsed->pictures[0].data, (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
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

// A tag with several values in one field, fields without a frame of their own (TXXX), lyrics,
// MusicBrainz IDs, two pictures and kept frames reads back whole from version 2.4 and from
// version 2.3; an empty tag builds nothing.
TEST(Id3v2, BuildsEitherVersionThatReadsBackWhole) {
    CMp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(TagFixture("id3v24-whole-tag.mp3")));
    ASSERT_NE(decoder.GetId3v2Tag(), nullptr);
    const FullTag source = *decoder.GetId3v2Tag();
    EXPECT_EQ(source.Values("ARTIST"), (std::vector<std::string>{"First Artíst", "Second Artist"}));
    EXPECT_EQ(source.Text("MOOD"), "calm");
    EXPECT_EQ(source.Text("LYRICS"), "First line\nSecond line");
    EXPECT_EQ(source.Text("MUSICBRAINZ_ALBUMID"), "9e5b8f1c-4a2d-4e8b-9c1d-2f3a4b5c6d7e");
    EXPECT_EQ(source.Text("MUSICBRAINZ_TRACKID"), "1b2c3d4e-5f60-4172-8394-a5b6c7d8e9f0");
    ASSERT_EQ(source.pictures.size(), 2u);
    EXPECT_FALSE(source.id3v2Frames.empty());  // PRIV and POPM

    for (const int version : {kId3v2Version4, kId3v2Version3}) {
        const std::vector<uint8_t> bytes = BuildId3v2(source, version);
        ASSERT_GT(bytes.size(), kId3v2HeaderSize) << version;
        EXPECT_EQ(bytes[3], version);
        EXPECT_EQ(Id3v2TagSize(std::span(bytes).first<kId3v2HeaderSize>()), bytes.size());
        const auto back = ParseId3v2(bytes);
        ASSERT_TRUE(back) << version;
        EXPECT_EQ(back->fields, source.fields) << version;
        EXPECT_EQ(back->pictures, source.pictures) << version;
        EXPECT_EQ(back->id3v2Frames.empty(), false) << version;
    }

    EXPECT_TRUE(BuildId3v2(FullTag{}).empty());
    // A track that is no number is left out, as in an ID3v1 block.
    FullTag noTrack;
    noTrack.Add("TITLE", "t");
    noTrack.Add("TRACKNUMBER", "none");
    const auto back = ParseId3v2(BuildId3v2(noTrack));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fields, (TagFields{{"TITLE", {"t"}}}));
}

}  // namespace
}  // namespace sonalto
