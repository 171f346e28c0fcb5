#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tags/full_tag.h"
#include "tags/id3v1.h"
#include "tags/tag_info.h"
#include "tags/tag_option.h"
#include "tags/tag_texts.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {

// The tags of an MP3 file: the ID3v1 block at its end (CMp3Decoder::GetId3v1Tag) and the ID3v2
// tag at its start (CMp3Decoder::GetId3v2Tag), either or both.
struct Mp3SourceTags {
    std::optional<Id3v1Block> id3v1;
    std::optional<FullTag> id3v2;
};

// What a source file carries: nothing (a file without tags), the tags of an MP3 file, every
// comment of an OGG file (COggDecoder::AllComments), or the tag of a WAV file (its id3 and INFO
// chunks, ReadWavTags).
using SourceTags = std::variant<std::monostate, Mp3SourceTags, VorbisComments, FullTag>;

// The tag a source carries over, as one: an MP3 file's ID3v2 tag, with the texts it lacks from
// its ID3v1 block; an OGG file's comments; a WAV file's tag. Nothing for a source without tags.
std::optional<FullTag> CarriedTag(const SourceTags& sourceTags);

// The tag rules of the two target formats that hold tags. `option` is the stored TagOption
// (OGGID3TagOpt or ID3TagOpt) and `fixedTag` the record that goes with it; `sourcePath` names
// the title when the fixed tag takes it from the file name.

// The Vorbis comments for an OGG target; nullopt when no comments are to be added. The fixed
// tag gives the seven texts of its record. A kept tag of an OGG source is every comment it has;
// of any other source, every field and picture of its CarriedTag.
std::optional<VorbisComments> OggTargetComments(int32_t option, const TagInfo& fixedTag,
                                                const std::string& sourcePath,
                                                const SourceTags& sourceTags);

// The ID3v1 block for an MP3 target, to hand to CMp3Encoder::SetId3v1Tag; nullopt when the file
// is to end with its last audio frame. An MP3 source's own block is carried as it is; an MP3
// source with only an ID3v2 tag gets a block built from its texts.
std::optional<Id3v1Block> Mp3TargetTag(int32_t option, const TagInfo& fixedTag,
                                       const std::string& sourcePath, const SourceTags& sourceTags);

// The ID3v2 tag for an MP3 target: the fixed tag's seven texts whole, or every field and
// picture of the source's CarriedTag; nullopt when the target gets no tag.
std::optional<FullTag> Mp3TargetFullTag(int32_t option, const TagInfo& fixedTag,
                                        const std::string& sourcePath,
                                        const SourceTags& sourceTags);

// The title a fixed tag gives a target: the stem of the source's file name (its folder and its
// extension off, whatever the extension's length) when useFileNameAsTitle is set, else the
// record's title. The whole text: a target format that limits its fields (ID3v1's 30 bytes) cuts
// it there.
std::string FixedTagTitle(const TagInfo& fixedTag, const std::string& sourcePath);

}  // namespace sonalto
