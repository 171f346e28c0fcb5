#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/full_tag.h"
#include "tags/tag_texts.h"

namespace sonalto {

// Tags as Vorbis comments (OGG Vorbis files; FLAC and Opus hold the same list): "KEY=value"
// entries in UTF-8, keys compared without regard to ASCII case, a key repeated for each value,
// pictures as base64 FLAC picture blocks under METADATA_BLOCK_PICTURE.
using VorbisComments = std::vector<std::string>;

// For each of TITLE, ARTIST, ALBUM, DATE, GENRE, COMMENT and TRACKNUMBER: the value of the last
// entry with that key; empty when there is none.
TagTexts TagTextsOfComments(const VorbisComments& comments);

// Every comment as a field of its upper-case key, in order (a repeated key gives several
// values), the names other taggers use put under the standard ones (YEAR as DATE, ...), and
// every readable picture: METADATA_BLOCK_PICTURE blocks, and the older COVERART comments
// (base64 image data, with COVERARTMIME) as front covers. A list with its pictures elsewhere (a
// FLAC file's picture blocks) appends them to the result.
FullTag FullTagOfComments(const VorbisComments& comments);

// The entries of a tag: TITLE, ARTIST, ALBUM, DATE, GENRE, COMMENT and TRACKNUMBER first, then
// every other field by name, one entry per value, then a METADATA_BLOCK_PICTURE per picture.
// A field whose name cannot be a Vorbis comment key (printable ASCII without "=") is left out.
VorbisComments CommentsOfFullTag(const FullTag& tag);

// A picture as the value of a METADATA_BLOCK_PICTURE comment, and back; nothing when the value
// is not a readable picture block.
std::string PictureCommentValue(const TagPicture& picture);
std::optional<TagPicture> PictureOfCommentValue(std::string_view value);

}  // namespace sonalto
