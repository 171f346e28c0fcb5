#include <gtest/gtest.h>

#include <cstring>

#include "codecs/decoders/ogg_decoder.h"
#include "codecs/encoders/ogg_encoder.h"
#include "encoder_test_support.h"
#include "tags/target_tags.h"

namespace sonalto {
namespace {

std::string FixturePath(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

TEST(GetTagTexts, TakesTheLastCommentOfEachKeyWhateverItsCase) {
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(FixturePath("mixed-case-comments.ogg")));
    const TagTexts texts = decoder.GetTagTexts();
    EXPECT_EQ(texts.title, "second title");  // "title=" first, "TITLE=" last
    EXPECT_EQ(texts.artist, "Bj\xC3\xB6rk");
    EXPECT_EQ(texts.album, "");
    EXPECT_EQ(texts.year, "1997");
    EXPECT_EQ(texts.genre, "Trip-Hop");
    EXPECT_EQ(texts.comment, "");
    EXPECT_EQ(texts.track, "03/12");
}

TEST(GetTagTexts, KeysMustMatchWholeAndDecoderCommentsAreReadAsTheyAre) {
    COggDecoder decoder;  // never opened: only its comment list is read
    decoder.comments = {
        "TITLEX=no", "TITLE", "ARTIST=a=b", "date=", "tracknumber=7", "COMMENTS=no", "Comment=yes"};
    const TagTexts texts = decoder.GetTagTexts();
    EXPECT_EQ(texts.title, "");
    EXPECT_EQ(texts.artist, "a=b");
    EXPECT_EQ(texts.year, "");
    EXPECT_EQ(texts.track, "7");
    EXPECT_EQ(texts.comment, "yes");
}

// The whole road of an OGG source's tags: read by the decoder, chosen for the target and
// written by the encoder, then read back by the decoder from the target. Another OGG file gets
// every comment as it was; an MP3 file's block gets the last of each key.
TEST(GetTagTexts, SourceCommentsReachAnOggTargetAndAnMp3Block) {
    COggDecoder source;
    ASSERT_TRUE(source.Open(FixturePath("mixed-case-comments.ogg")));
    const VorbisComments sourceComments = source.AllComments();
    ASSERT_GE(sourceComments.size(), 6u);
    const auto comments = OggTargetComments(TAG_FROM_SOURCE, TagInfo{}, "/m/x.ogg", sourceComments);
    ASSERT_TRUE(comments.has_value());

    test::ScopedFolder dir;
    const std::string target = dir / "target.ogg";
    COggEncoder encoder;
    ASSERT_TRUE(encoder.Open(target) && encoder.Setup(8000, 1, 16000));
    encoder.AddComments(*comments);
    ASSERT_TRUE(encoder.WriteHeaders() && encoder.Encode(nullptr, nullptr, 0) && encoder.Close());

    COggDecoder written;
    ASSERT_TRUE(written.Open(target));
    EXPECT_EQ(written.AllComments(), sourceComments);

    const auto block = Mp3TargetTag(TAG_FROM_SOURCE, TagInfo{}, "/m/x.ogg", sourceComments);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->data()) + 3), "second title");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->data()) + 33), "Bj\xF6rk");
    EXPECT_EQ((*block)[126], 3);
    EXPECT_EQ((*block)[127], 27);
}

TEST(GetTagTexts, NoCommentsGiveEmptyTextsAndStillAnMp3Block) {
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(FixturePath("no-comments.ogg")));
    const TagTexts texts = decoder.GetTagTexts();
    for (const std::string* text : {&texts.title, &texts.artist, &texts.album, &texts.year,
                                    &texts.genre, &texts.comment, &texts.track}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_TRUE(decoder.AllComments().empty());
    const auto block = Mp3TargetTag(TAG_FROM_SOURCE, TagInfo{}, "/m/x.ogg", decoder.AllComments());
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(std::memcmp(block->data(), "TAG", 3), 0);
    EXPECT_EQ((*block)[125], 0);  // no track: the comment field stays zero
    EXPECT_EQ((*block)[126], 0);
    EXPECT_EQ((*block)[127], 255);
}

}  // namespace
}  // namespace sonalto
