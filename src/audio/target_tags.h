#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "audio/id3v1.h"
#include "audio/tag_info.h"
#include "audio/tag_option.h"
#include "audio/tag_texts.h"

namespace sonalto {

// What a source file carries: nothing (a WAV file, or an MP3 file without an ID3v1 block), the
// ID3v1 block of an MP3 file (CMp3Decoder::GetId3v1Tag), or the comment texts of an OGG file
// (COggDecoder::GetTagTexts).
using SourceTags = std::variant<std::monostate, Id3v1Block, TagTexts>;

// The tag rules of the two target formats that hold tags. `option` is the stored TagOption
// (OGGID3TagOpt or ID3TagOpt) and `fixedTag` the record that goes with it; `sourcePath` names
// the title when the fixed tag takes it from the file name.

// The comment texts for an OGG target, to hand to COggEncoder::AddComments; nullopt when no
// comments are to be added.
std::optional<TagTexts> OggTargetComments(int32_t option, const TagInfo& fixedTag,
                                          const std::string& sourcePath,
                                          const SourceTags& sourceTags);

// The ID3v1 block for an MP3 target, to hand to CMp3Encoder::SetId3v1Tag; nullopt when the file
// is to end with its last audio frame. An MP3 source's own block is carried as it is.
std::optional<Id3v1Block> Mp3TargetTag(int32_t option, const TagInfo& fixedTag,
                                       const std::string& sourcePath, const SourceTags& sourceTags);

// The title a fixed tag gives a target: the source's file name without folder and without its
// last four characters (".ogg") when useFileNameAsTitle is set, else the record's title; either
// cut to 31 bytes at a UTF-8 boundary.
std::string FixedTagTitle(const TagInfo& fixedTag, const std::string& sourcePath);

}  // namespace sonalto
