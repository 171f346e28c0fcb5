#include "tags/id3v2_screen.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tags/id3v2.h"
#include "tags/wav_tags.h"

namespace sonalto {
namespace {

using Bytes = std::vector<uint8_t>;

void PutBigEndian(Bytes& out, std::size_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

void PutSynchsafe(Bytes& out, std::size_t value) {
    for (int shift = 21; shift >= 0; shift -= 7) out.push_back((value >> shift) & 0x7F);
}

Bytes Compressed(const Bytes& plain) {
    uLongf size = compressBound(plain.size());
    Bytes packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, plain.data(), plain.size(), 9), Z_OK);
    packed.resize(size);
    return packed;
}

// A Latin-1 text frame's content: the encoding byte, then the text.
Bytes TextContent(const std::string& text) {
    Bytes content{0};
    content.insert(content.end(), text.begin(), text.end());
    return content;
}

// One frame of a version 2.3 (`version` 3) or 2.4 tag, stored plainly or zlib-compressed as
// each version marks it (2.3: the expanded size before the data; 2.4: a data length indicator).
Bytes Frame(int version, const char* id, const Bytes& content, bool compress) {
    Bytes data;
    uint8_t format = 0;
    if (compress) {
        format = version == 3 ? 0x80 : 0x09;
        if (version == 3) {
            PutBigEndian(data, content.size());
        } else {
            PutSynchsafe(data, content.size());
        }
        const Bytes packed = Compressed(content);
        data.insert(data.end(), packed.begin(), packed.end());
    } else {
        data = content;
    }
    Bytes frame(id, id + 4);
    if (version == 3) {
        PutBigEndian(frame, data.size());
    } else {
        PutSynchsafe(frame, data.size());
    }
    frame.push_back(0);
    frame.push_back(format);
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

Bytes Tag(int version, const std::vector<Bytes>& frames) {
    Bytes body;
    for (const Bytes& frame : frames) body.insert(body.end(), frame.begin(), frame.end());
    Bytes tag{'I', 'D', '3', static_cast<uint8_t>(version), 0, 0};
    PutSynchsafe(tag, body.size());
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

// A picture frame's content: Latin-1, the MIME type, the type, an empty description, the data.
Bytes PictureContent(std::size_t dataBytes) {
    Bytes content{0};
    const std::string mime = "image/png";
    content.insert(content.end(), mime.begin(), mime.end());
    content.push_back(0);
    content.push_back(3);
    content.push_back(0);
    content.resize(content.size() + dataBytes, 0x55);
    return content;
}

// A compressed frame that expands past its limit is left out with a warning before the parser
// sees it; compressed frames within it are read as if stored plainly, in both versions.
TEST(Id3v2Screen, LeavesOutFramesThatExpandPastTheirLimit) {
    const Bytes bomb = TextContent(std::string(2 * kMaxId3v2FrameBytes, 'x'));
    for (const int version : {3, 4}) {
        SCOPED_TRACE(version);
        const Bytes tag = Tag(version, {Frame(version, "TIT2", bomb, true),
                                        Frame(version, "TALB", TextContent("Album"), true),
                                        Frame(version, "TPE1", TextContent("Artist"), false)});
        std::vector<Reason> warnings;
        const auto parsed = ParseId3v2(tag, &warnings);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->fields, (TagFields{{"ALBUM", {"Album"}}, {"ARTIST", {"Artist"}}}));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(EnglishText(warnings[0]),
                  "1 ID3v2 frame (the first TIT2) left out: larger than 1 MiB a frame or 16 MiB a "
                  "picture");
    }
}

// The same tag in a WAV file's "id3 " chunk goes through the same screen.
TEST(Id3v2Screen, ScreensTheTagOfAWavFile) {
    const Bytes tag =
        Tag(3, {Frame(3, "TIT2", TextContent(std::string(2 * kMaxId3v2FrameBytes, 'x')), true),
                Frame(3, "TALB", TextContent("Album"), true)});
    const auto le32 = [](Bytes& out, std::size_t value) {
        for (int i = 0; i < 4; ++i) out.push_back((value >> (8 * i)) & 0xFF);
    };
    Bytes chunks{'f', 'm', 't', ' '};
    le32(chunks, 16);
    for (const uint8_t b : {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0}) {
        chunks.push_back(b);
    }
    chunks.insert(chunks.end(), {'d', 'a', 't', 'a'});
    le32(chunks, 4);
    chunks.insert(chunks.end(), {0, 0, 0, 0});
    chunks.insert(chunks.end(), {'i', 'd', '3', ' '});
    le32(chunks, tag.size());
    chunks.insert(chunks.end(), tag.begin(), tag.end());
    if (tag.size() % 2 != 0) chunks.push_back(0);
    Bytes file{'R', 'I', 'F', 'F'};
    le32(file, chunks.size() + 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E'});
    file.insert(file.end(), chunks.begin(), chunks.end());
    const auto parsed = ParseWavTags(file);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->fields, (TagFields{{"ALBUM", {"Album"}}}));
}

// Pictures have a limit of their own, larger than other frames'; a stored (not compressed)
// frame past its limit is left out as well.
TEST(Id3v2Screen, PicturesHaveTheirOwnLimit) {
    const Bytes tag =
        Tag(3, {Frame(3, "APIC", PictureContent(2 * kMaxId3v2FrameBytes), false),
                Frame(3, "APIC", PictureContent(kMaxId3v2PictureBytes + 1), true),
                Frame(3, "COMM", TextContent(std::string(kMaxId3v2FrameBytes + 1, 'c')), false)});
    std::vector<Reason> warnings;
    const auto parsed = ParseId3v2(tag, &warnings);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->pictures.size(), 1u);
    EXPECT_EQ(parsed->pictures[0].data.size(), 2 * kMaxId3v2FrameBytes);
    EXPECT_TRUE(parsed->fields.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(EnglishText(warnings[0]).substr(0, 33), "2 ID3v2 frames (the first APIC) l");
}

// 200,000 tiny frames: the first kMaxId3v2Frames are kept, the rest counted in one warning.
TEST(Id3v2Screen, KeepsACountedNumberOfFrames) {
    std::vector<Bytes> frames;
    frames.push_back(Frame(3, "TIT2", TextContent("Title"), false));
    for (int i = 0; i < 200'000; ++i) frames.push_back(Frame(3, "PRIV", {'p', 0, 1}, false));
    const ScreenedId3v2 screened = ScreenId3v2(Tag(3, frames));
    EXPECT_EQ(screened.tag.size(), 10 + 16 + (kMaxId3v2Frames - 1) * 13);
    ASSERT_EQ(screened.warnings.size(), 1u);
    EXPECT_EQ(EnglishText(screened.warnings[0]), std::to_string(200'001 - kMaxId3v2Frames) +
                                                     " ID3v2 frames left out past the first 4096");
    const auto parsed = ParseId3v2(screened.tag);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Text("TITLE"), "Title");
}

// A tag whose frames add up past the tag's limit keeps those that fit.
TEST(Id3v2Screen, KeepsTheFramesThatFitTheTagLimit) {
    std::vector<Bytes> frames;
    const std::size_t pictures = kMaxId3v2ContentBytes / kMaxId3v2PictureBytes + 1;
    for (std::size_t i = 0; i < pictures; ++i) {
        frames.push_back(Frame(4, "APIC", PictureContent(kMaxId3v2PictureBytes - 100), true));
    }
    std::vector<Reason> warnings;
    const auto parsed = ParseId3v2(Tag(4, frames), &warnings);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->pictures.size(), pictures - 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(EnglishText(warnings[0]), "1 ID3v2 frame left out past 32 MiB of tag");
}

// A tag larger than the 28 bits of its header's size field is never written: it goes without
// its pictures, or not at all.
TEST(Id3v2Screen, NeverBuildsATagLargerThanItsSizeField) {
    FullTag full;
    full.Add("TITLE", "Title");
    TagPicture picture;
    picture.mimeType = "image/png";
    picture.data.assign(kMaxId3v2TargetBytes, 0x55);
    full.pictures.push_back(picture);
    std::string leftOut;
    const Bytes built = BuildId3v2(full, kId3v2Version4, &leftOut);
    EXPECT_LE(built.size(), kMaxId3v2TargetBytes);
    EXPECT_EQ(leftOut, "the pictures of the tag");
    const auto parsed = ParseId3v2(built);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Text("TITLE"), "Title");
    EXPECT_TRUE(parsed->pictures.empty());
}

}  // namespace
}  // namespace sonalto
