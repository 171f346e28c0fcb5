#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "audio/id3v1.h"
#include "audio/ogg_decoder.h"
#include "audio/tag_info.h"

namespace sonalto {

// Tag option codes, as stored with the settings (OGGID3TagOpt, ID3TagOpt).
inline constexpr int32_t kTagOptionFixed = 0;   // write the tag the user entered
inline constexpr int32_t kTagOptionSource = 1;  // carry the source's own tags over
inline constexpr int32_t kTagOptionNone = 2;    // write no tag

// What a source file carries: nothing (a WAV file, or an MP3 file without an ID3v1 block), the
// ID3v1 block of an MP3 file (CMp3Decoder::GetId3v1Tag), or the comment texts of an OGG file
// (COggDecoder::GetTagTexts).
using SourceTags = std::variant<std::monostate, Id3v1Block, OggTagTexts>;

// The seven comment texts for an OGG target, to hand to COggEncoder::AddComments in the order
// title, artist, album, date, genre, comment, track; nullopt when no comments are to be added.
std::optional<OggTagTexts> OggTargetComments(int32_t option, const TagInfo& fixedTag,
                                             const std::string& sourcePath,
                                             const SourceTags& sourceTags);

// The ID3v1 block for an MP3 target made from an OGG source, to hand to
// CMp3Encoder::SetId3v1Tag; nullopt when the file is to end with its last audio frame.
std::optional<Id3v1Block> Mp3TargetTag(int32_t option, const TagInfo& fixedTag,
                                       const std::string& sourcePath,
                                       const OggTagTexts& sourceTexts);

// The title a fixed tag gives a target: the source's file name without folder and without its
// last four characters (".ogg") when useFileNameAsTitle is set, else the record's title; either
// cut to 31 bytes at a UTF-8 boundary.
std::string FixedTagTitle(const TagInfo& fixedTag, const std::string& sourcePath);

// The leading decimal number of a track text ("03/12" gives 3); 0 when it has none.
int32_t LeadingTrackNumber(const std::string& text);

}  // namespace sonalto
