#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tags/tag_info.h"
#include "tags/tag_texts.h"

namespace sonalto {

// The 128-byte ID3 version 1 block at the end of an MP3 file. Its texts are Windows-1252 on
// disk; version 1.1 keeps the track number in the last two bytes of the comment field.
inline constexpr std::size_t kId3v1Size = 128;
using Id3v1Block = std::array<uint8_t, kId3v1Size>;

// Reads a block that starts with "TAG". The texts come whole, in UTF-8: a Windows-1252 character
// can take up to three bytes there, so they may be longer than a record holds. The genre byte
// gives its table name; a zero byte at 125 marks the version 1.1 track, whose byte at 126 gives
// the track text when it is not 0.
TagTexts ParseId3v1(const Id3v1Block& block);

// Builds a block from texts converted to Windows-1252 ("?" for what it cannot hold) and cut to
// the field sizes: 30 bytes of title, artist and album, 4 of year, and 30 of comment, or 28 when
// there is a track (then byte 125 is 0 and byte 126 the track's low 8 bits). The genre byte is
// GenreNumber of the genre text; the track is the leading number of the track text, when above 0.
Id3v1Block BuildId3v1(const TagTexts& texts);

// The same from a tag record, whose genre and track are numbers already: they go in as they are
// (low 8 bits), and any hasTrack other than 0 makes it a version 1.1 block.
Id3v1Block BuildId3v1(const TagInfo& tag);

// A record's block with a title from elsewhere (a source's file name), cut like every text: in
// Windows-1252 a character is one byte, so the cut never splits one.
Id3v1Block BuildId3v1(const TagInfo& tag, const std::string& title);

}  // namespace sonalto
