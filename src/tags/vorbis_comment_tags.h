#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/full_tag.h"
#include "tags/tag_texts.h"

namespace sonalto {

// Tags as Vorbis comments: a list of "KEY=value" entries in UTF-8, keys compared without regard
// to ASCII case, pictures as base64 FLAC picture blocks under METADATA_BLOCK_PICTURE.
using VorbisComments = std::vector<std::string>;

// For each of TITLE, ARTIST, ALBUM, DATE, GENRE, COMMENT and TRACKNUMBER: the value of the last
// entry with that key; empty when there is none.
TagTexts TagTextsOfComments(const VorbisComments& comments);

// The seven texts as above, ALBUMARTIST and DISCNUMBER the same way, and the front cover (or
// else the first readable picture).
FullTag FullTagOfComments(const VorbisComments& comments);

// The entries of a full tag: one per text that is not empty (TRACKNUMBER only when its text
// starts with a number above 0), then ALBUMARTIST, DISCNUMBER and the cover.
VorbisComments CommentsOfFullTag(const FullTag& tag);

// A picture as the value of a METADATA_BLOCK_PICTURE comment, and back; nothing when the value
// is not a readable picture block.
std::string PictureCommentValue(const TagPicture& picture);
std::optional<TagPicture> PictureOfCommentValue(std::string_view value);

}  // namespace sonalto
