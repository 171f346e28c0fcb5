/*
 * Converts between the 128-byte ID3v1 block and UTF-8 texts. ReadId3v1 takes the block apart and
 * keeps the texts whole, and ParseId3v1 puts its result into a TagInfo; BuildId3v1 goes the other
 * way. Both directions share the offsets and sizes below, so changing one affects reading and
 * writing alike. Neither reader looks for "TAG", so the caller has to check it first.
 */
#include "audio/id3v1.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/text_encoding.h"

namespace sonalto {
namespace {

constexpr std::size_t kTitleOffset = 3;
constexpr std::size_t kArtistOffset = 33;
constexpr std::size_t kAlbumOffset = 63;
constexpr std::size_t kYearOffset = 93;
constexpr std::size_t kCommentOffset = 97;
constexpr std::size_t kTrackMarkerOffset = 125;  // 0 in version 1.1
constexpr std::size_t kTrackOffset = 126;
constexpr std::size_t kGenreOffset = 127;

constexpr std::size_t kTextSize = 30;
constexpr std::size_t kYearSize = 4;
// Ends the comment just before the track marker: 97 + 28 = 125.
constexpr std::size_t kShortCommentSize = 28;

// The field's bytes up to its size or its first zero byte, as UTF-8.
std::string ReadField(const Id3v1Block& block, std::size_t offset, std::size_t size) {
    const char* start = reinterpret_cast<const char*>(block.data()) + offset;
    // A text that fills its field has no terminator, so the search must stop at the field size.
    const std::size_t length = strnlen(start, size);
    return Windows1252ToUtf8(std::string_view(start, length));
}

// Windows-1252 form of `text`, cut to the field size; the rest of the field stays zero.
void WriteField(Id3v1Block& block, std::size_t offset, std::size_t size, const std::string& text) {
    // Cutting after the conversion counts one byte per character: thirty "é" are 60 bytes in UTF-8
    // but fill a 30-byte field exactly. The block must be zeroed beforehand, since the bytes
    // behind a shorter text aren't touched.
    const std::string encoded = Utf8ToWindows1252(text);
    std::memcpy(block.data() + offset, encoded.data(), std::min(size, encoded.size()));
}

}  // namespace

Id3v1Fields ReadId3v1(const Id3v1Block& block) {
    Id3v1Fields fields;
    fields.title = ReadField(block, kTitleOffset, kTextSize);
    fields.artist = ReadField(block, kArtistOffset, kTextSize);
    fields.album = ReadField(block, kAlbumOffset, kTextSize);
    fields.year = ReadField(block, kYearOffset, kYearSize);
    // A short version 1.0 comment padded with zeros lands here too; its byte 126 is 0, which
    // counts as no track. A 30-byte comment has text at 125 and takes the other branch.
    if (block[kTrackMarkerOffset] == 0) {
        fields.comment = ReadField(block, kCommentOffset, kShortCommentSize);
        fields.track = block[kTrackOffset];
        fields.hasTrack = fields.track != 0 ? 1 : 0;
    } else {
        fields.comment = ReadField(block, kCommentOffset, kTextSize);
    }
    fields.genre = block[kGenreOffset];
    return fields;
}

TagInfo ParseId3v1(const Id3v1Block& block) {
    const Id3v1Fields fields = ReadId3v1(block);
    TagInfo tag;
    tag.useFileNameAsTitle = 0;
    SetFieldText(tag.title, fields.title);
    SetFieldText(tag.artist, fields.artist);
    SetFieldText(tag.album, fields.album);
    SetFieldText(tag.year, fields.year);
    SetFieldText(tag.comment, fields.comment);
    tag.genre = fields.genre;
    tag.hasTrack = fields.hasTrack;
    tag.track = fields.track;
    return tag;
}

Id3v1Block BuildId3v1(const std::string& title, const std::string& artist, const std::string& album,
                      const std::string& year, const std::string& comment, int32_t genre,
                      int32_t hasTrack, int32_t track) {
    Id3v1Block block{};
    std::memcpy(block.data(), "TAG", 3);
    WriteField(block, kTitleOffset, kTextSize, title);
    WriteField(block, kArtistOffset, kTextSize, artist);
    WriteField(block, kAlbumOffset, kTextSize, album);
    WriteField(block, kYearOffset, kYearSize, year);
    if (hasTrack != 0) {
        WriteField(block, kCommentOffset, kShortCommentSize, comment);
        block[kTrackMarkerOffset] = 0;
        block[kTrackOffset] = static_cast<uint8_t>(track & 0xFF);
    } else {
        WriteField(block, kCommentOffset, kTextSize, comment);
    }
    // A genre of -1 is stored as 255, the value Id3v1Fields starts with.
    block[kGenreOffset] = static_cast<uint8_t>(genre & 0xFF);
    return block;
}

}  // namespace sonalto
