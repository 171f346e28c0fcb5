/*
 * Converts between the fixed 128-byte ID3v1 block and the program's tag texts. Reading picks each
 * field out by offset and looks up the genre's name. The builders differ only in where the genre,
 * track and title come from; all end in one function that lays out the bytes, so the layout rules
 * are kept in one place.
 */
#include "tags/id3v1.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/text_encoding.h"
#include "tags/genres.h"

namespace sonalto {
namespace {

// The fields follow each other without gaps: the title at 3 is 30 bytes long, so the artist starts
// at 33, and the comment at 97 ends at 127, where the genre byte is.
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
// The 28 bytes end at 125, which leaves room for the marker and the track number.
constexpr std::size_t kShortCommentSize = 28;

// The field's bytes up to its size or its first zero byte, as UTF-8.
std::string ReadField(const Id3v1Block& block, std::size_t offset, std::size_t size) {
    const char* start = reinterpret_cast<const char*>(block.data()) + offset;
    // A text that fills its field has no zero byte after it, so the search must stop at the field
    // size.
    const std::size_t length = strnlen(start, size);
    return Windows1252ToUtf8(std::string_view(start, length));
}

// Windows-1252 form of `text`, cut to the field size; the rest of the field stays zero.
void WriteField(Id3v1Block& block, std::size_t offset, std::size_t size, const std::string& text) {
    const std::string encoded = Utf8ToWindows1252(text);
    // Without the limit, a long text would run into the next field.
    std::memcpy(block.data() + offset, encoded.data(), std::min(size, encoded.size()));
}

// The block's layout; the genre and the track are numbers here, whatever gave them.
Id3v1Block Build(const TagTexts& texts, int32_t genre, bool hasTrack, int32_t track) {
    // Starting from zeros pads every text shorter than its field.
    Id3v1Block block{};
    std::memcpy(block.data(), "TAG", 3);
    WriteField(block, kTitleOffset, kTextSize, texts.title);
    WriteField(block, kArtistOffset, kTextSize, texts.artist);
    WriteField(block, kAlbumOffset, kTextSize, texts.album);
    WriteField(block, kYearOffset, kYearSize, texts.year);
    if (hasTrack) {
        WriteField(block, kCommentOffset, kShortCommentSize, texts.comment);
        block[kTrackMarkerOffset] = 0;
        // Only the low 8 bits fit: track 300 is stored as 44, and 256 as 0, which reads back as no
        // track.
        block[kTrackOffset] = static_cast<uint8_t>(track & 0xFF);
    } else {
        WriteField(block, kCommentOffset, kTextSize, texts.comment);
    }
    block[kGenreOffset] = static_cast<uint8_t>(genre & 0xFF);
    return block;
}

}  // namespace

TagTexts ParseId3v1(const Id3v1Block& block) {
    TagTexts texts;
    texts.title = ReadField(block, kTitleOffset, kTextSize);
    texts.artist = ReadField(block, kArtistOffset, kTextSize);
    texts.album = ReadField(block, kAlbumOffset, kTextSize);
    texts.year = ReadField(block, kYearOffset, kYearSize);
    // A short version 1.0 comment also leaves a zero here. Its padding makes the track byte zero
    // too, so no track text appears.
    if (block[kTrackMarkerOffset] == 0) {
        texts.comment = ReadField(block, kCommentOffset, kShortCommentSize);
        if (block[kTrackOffset] != 0) texts.track = std::to_string(block[kTrackOffset]);
    } else {
        texts.comment = ReadField(block, kCommentOffset, kTextSize);
    }
    texts.genre = GenreName(block[kGenreOffset]);
    return texts;
}

Id3v1Block BuildId3v1(const TagTexts& texts) {
    const int32_t track = LeadingTrackNumber(texts.track);
    // An unknown genre becomes 255, which reads back as an empty text. Spellings that only
    // GenreNumberOrAlias knows count as unknown here.
    return Build(texts, GenreNumber(texts.genre), track > 0, track);
}

Id3v1Block BuildId3v1(const TagInfo& tag) {
    // A record with hasTrack set and track 0 still has its comment cut to 28 bytes.
    return Build(TagTextsOf(tag), tag.genre, tag.hasTrack != 0, tag.track);
}

Id3v1Block BuildId3v1(const TagInfo& tag, const std::string& title) {
    TagTexts texts = TagTextsOf(tag);
    // Replaces the title in the local texts only; the record stays as it is.
    texts.title = title;
    return Build(texts, tag.genre, tag.hasTrack != 0, tag.track);
}

}  // namespace sonalto
