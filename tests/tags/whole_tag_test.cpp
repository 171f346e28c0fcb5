#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tags/full_tag.h"
#include "tags/vorbis_comment_tags.h"
#include "tags/wav_tags.h"

namespace sonalto {
namespace {

std::string TagFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

using Values = std::vector<std::string>;

// What other taggers write under other names reaches the standard field, unless the standard
// field is there already; a number with its total splits; keys come in any case.
TEST(VorbisCommentTags, AliasesReachTheirStandardFields) {
    const struct {
        VorbisComments comments;
        TagFields fields;
    } cases[] = {
        {{"YEAR=1999"}, {{"DATE", {"1999"}}}},
        {{"DATE=2000", "year=1999"}, {{"DATE", {"2000"}}, {"YEAR", {"1999"}}}},
        {{"tracknumber=03/12"}, {{"TRACKNUMBER", {"03"}}, {"TRACKTOTAL", {"12"}}}},
        {{"TRACKNUMBER=4", "TOTALTRACKS=9"}, {{"TRACKNUMBER", {"4"}}, {"TRACKTOTAL", {"9"}}}},
        {{"TRACKNUMBER=4/9", "TRACKTOTAL=10"}, {{"TRACKNUMBER", {"4"}}, {"TRACKTOTAL", {"10"}}}},
        {{"DISCNUMBER=1/2"}, {{"DISCNUMBER", {"1"}}, {"DISCTOTAL", {"2"}}}},
        {{"TOTALDISCS=3"}, {{"DISCTOTAL", {"3"}}}},
        {{"ALBUM ARTIST=Various"}, {{"ALBUMARTIST", {"Various"}}}},
        {{"UNSYNCEDLYRICS=la"}, {{"LYRICS", {"la"}}}},
        {{"DESCRIPTION=Text"}, {{"COMMENT", {"Text"}}}},
        {{"ORGANIZATION=Label"}, {{"LABEL", {"Label"}}}},
        // Several values of one field, in order; an empty value and a comment without a key
        // are nothing.
        {{"Artist=One", "ARTIST=Two", "artist=", "=no key", "MOOD=calm"},
         {{"ARTIST", {"One", "Two"}}, {"MOOD", {"calm"}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FullTagOfComments(c.comments).fields, c.fields) << c.comments.front();
    }
}

// METADATA_BLOCK_PICTURE comments and the older COVERART ones (raw base64 image data, its type
// from COVERARTMIME or from its first bytes) are all pictures; junk is none.
TEST(VorbisCommentTags, EveryPictureIsRead) {
    const TagPicture back{"image/png", "back", 4, {0x89, 'P', 'N', 'G'}};
    const TagPicture front{"image/jpeg", "front", TagPicture::kFrontCover, {0xFF, 0xD8, 0xFF}};
    const VorbisComments comments{"METADATA_BLOCK_PICTURE=" + PictureCommentValue(back),
                                  "metadata_block_picture=not base64 at all",
                                  "METADATA_BLOCK_PICTURE=" + PictureCommentValue(front),
                                  "COVERART=/9j/",  // FF D8 FF
                                  "COVERART=iVBORw==",
                                  "COVERARTMIME=image/png"};
    const FullTag tag = FullTagOfComments(comments);
    EXPECT_TRUE(tag.fields.empty());
    ASSERT_EQ(tag.pictures.size(), 4u);
    EXPECT_EQ(tag.pictures[0], back);
    EXPECT_EQ(tag.pictures[1], front);
    // The MIME comment names the type of every COVERART picture.
    EXPECT_EQ(tag.pictures[2], (TagPicture{"image/png", "", 3, {0xFF, 0xD8, 0xFF}}));
    EXPECT_EQ(tag.pictures[3].data, (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(FullTagOfComments({"COVERART=/9j/"}).pictures.at(0).mimeType, "image/jpeg");
    EXPECT_FALSE(PictureOfCommentValue("AAAA"));
}

// The standard seven lead, then every other field, a comment per value, then the pictures; a
// name that cannot be a Vorbis key is left out. What is written reads back the same.
TEST(VorbisCommentTags, FullTagBecomesCommentsAndBack) {
    FullTag tag;
    tag.Add("COMPOSER", "Composer");
    tag.Add("TRACKNUMBER", "3");
    tag.Add("TRACKTOTAL", "12");
    tag.Add("TITLE", "Title");
    tag.Add("ARTIST", "One");
    tag.Add("ARTIST", "Two");
    tag.Add("COMMENT:ITUNNORM", "0000");
    tag.pictures.push_back(TagPicture{"image/png", "front", 3, {1, 2}});
    const VorbisComments comments = CommentsOfFullTag(tag);
    ASSERT_EQ(comments.size(), 8u);
    EXPECT_EQ(Values(comments.begin(), comments.begin() + 7),
              (Values{"TITLE=Title", "ARTIST=One", "ARTIST=Two", "TRACKNUMBER=3",
                      "COMMENT:ITUNNORM=0000", "COMPOSER=Composer", "TRACKTOTAL=12"}));
    EXPECT_TRUE(comments[7].starts_with("METADATA_BLOCK_PICTURE="));
    EXPECT_EQ(FullTagOfComments(comments), tag);

    FullTag odd;
    odd.Add("ÜBER", "x");
    odd.Add("A=B", "y");
    EXPECT_TRUE(CommentsOfFullTag(odd).empty());
}

// WAV files with each kind of tag chunk as ffmpeg and mutagen write them. Where the id3 chunk
// and the INFO list both name a field, the id3 chunk's value is taken.
TEST(WavTags, ReadsInfoListsAndId3Chunks) {
    const auto info = ReadWavTags(TagFixture("info-list.wav"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Text("TITLE"), "Info títle");
    EXPECT_EQ(info->Text("ARTIST"), "Info artist");
    EXPECT_EQ(info->Text("ALBUM"), "Info album");
    EXPECT_EQ(info->Text("DATE"), "2001");
    EXPECT_EQ(info->Text("GENRE"), "Folk");
    EXPECT_EQ(info->Text("COMMENT"), "Info comment");
    EXPECT_EQ(info->Text("TRACKNUMBER"), "6");
    EXPECT_EQ(info->Text("COPYRIGHT"), "Info copyright");

    const auto id3 = ReadWavTags(TagFixture("id3-chunk.wav"));
    ASSERT_TRUE(id3);
    EXPECT_EQ(id3->fields, (TagFields{{"TITLE", {"Id3 chunk title"}},
                                      {"ARTIST", {"One", "Two"}},
                                      {"COMPOSER", {"Wav composer"}},
                                      {"TRACKNUMBER", {"2"}},
                                      {"TRACKTOTAL", {"5"}}}));
    ASSERT_EQ(id3->pictures.size(), 1u);
    EXPECT_EQ(id3->pictures[0].description, "cover");

    const auto both = ReadWavTags(TagFixture("info-and-id3.wav"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Text("TITLE"), "Id3 title wins");
    EXPECT_EQ(both->Values("ARTIST"), (Values{"One", "Two"}));
    EXPECT_EQ(both->Text("TRACKNUMBER"), "2");
    EXPECT_EQ(both->Text("ALBUM"), "Info album");

    // No tag chunks, not a WAV file, no file.
    EXPECT_FALSE(ReadWavTags(std::string(SONALTO_FIXTURES) + "/tags/no-comments.ogg"));
    EXPECT_FALSE(ReadWavTags(TagFixture("no-such.wav")));
}

std::vector<uint8_t> InfoSubChunk(const std::string& id, const std::string& text) {
    std::vector<uint8_t> chunk(id.begin(), id.end());
    const auto size = static_cast<uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8) chunk.push_back(uint8_t(size >> shift));
    chunk.insert(chunk.end(), text.begin(), text.end());
    if (size & 1) chunk.push_back(0);
    return chunk;
}

// INFO texts are UTF-8 when well formed, else Windows-1252; each ends at its zero byte; an
// odd size is padded; a sub-chunk past the end of the list ends it; unknown names are skipped.
TEST(WavTags, InfoTextsInEitherEncoding) {
    std::vector<uint8_t> list;
    for (const auto& part : {InfoSubChunk("INAM", "Caf\xC3\xA9"), InfoSubChunk("IART", "Caf\xE9"),
                             InfoSubChunk("IXYZ", "unknown"), InfoSubChunk("IMUS", "Bach"),
                             InfoSubChunk("ICMT", std::string("one\0two", 7))}) {
        list.insert(list.end(), part.begin(), part.end());
    }
    const std::vector<uint8_t> whole = list;
    list.insert(list.end(), {'I', 'G', 'N', 'R', 0xFF, 0, 0, 0, 'R'});  // claims 255 bytes
    const FullTag tag = FullTagOfInfoList(list);
    EXPECT_EQ(tag.fields, (TagFields{{"TITLE", {"Café"}},
                                     {"ARTIST", {"Café"}},
                                     {"COMPOSER", {"Bach"}},
                                     {"COMMENT", {"one"}}}));
    EXPECT_EQ(FullTagOfInfoList(whole), tag);
    EXPECT_TRUE(FullTagOfInfoList(std::span(list).first(5)).fields.empty());
}

}  // namespace
}  // namespace sonalto
