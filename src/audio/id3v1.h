#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "audio/tag_info.h"

namespace sonalto {

// The 128-byte ID3 version 1 block at the end of an MP3 file. Its texts are Windows-1252 on
// disk; version 1.1 keeps the track number in the last two bytes of the comment field.
inline constexpr std::size_t kId3v1Size = 128;
using Id3v1Block = std::array<uint8_t, kId3v1Size>;

// The fields of a block that starts with "TAG", with its texts whole in UTF-8. A Windows-1252
// character can take up to three bytes in UTF-8, so these may be longer than the record holds.
struct Id3v1Fields {
    std::string title, artist, album, year, comment;
    int32_t genre = 255;
    int32_t hasTrack = 0;
    int32_t track = 0;
};
Id3v1Fields ReadId3v1(const Id3v1Block& block);

// Reads a block that starts with "TAG" into a record (texts converted to UTF-8 and cut to the
// record's fields; useFileNameAsTitle 0). A zero byte at 125 marks the version 1.1 track.
TagInfo ParseId3v1(const Id3v1Block& block);

// Builds a block from UTF-8 texts, converted to Windows-1252 ("?" for what it cannot hold) and
// cut to the field sizes: 30 bytes of title, artist and album, 4 of year, and 30 of comment, or
// 28 when hasTrack is set (then byte 125 is 0 and byte 126 the low 8 bits of track).
Id3v1Block BuildId3v1(const std::string& title, const std::string& artist, const std::string& album,
                      const std::string& year, const std::string& comment, int32_t genre,
                      int32_t hasTrack, int32_t track);

}  // namespace sonalto
