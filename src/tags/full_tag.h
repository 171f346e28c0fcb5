#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tags/tag_texts.h"

namespace sonalto {

// A picture as an ID3v2 APIC frame and a FLAC picture block hold it.
struct TagPicture {
    static constexpr uint32_t kFrontCover = 3;   // the picture type both formats share
    static constexpr uint32_t kLastType = 0x14;  // publisher logo; later numbers are undefined

    std::string mimeType;     // "image/jpeg", "image/png"
    std::string description;  // UTF-8
    uint32_t type = kFrontCover;
    std::vector<uint8_t> data;

    bool operator==(const TagPicture&) const = default;
    // The type, with an undefined number written as 0 ("other").
    uint32_t DefinedType() const { return type <= kLastType ? type : 0; }
};

// The fields of a tag by name, each with all its values in UTF-8 (none empty). The names are
// TagLib's unified property names, upper case: TITLE, ARTIST, ALBUM, DATE, GENRE, COMMENT,
// TRACKNUMBER, ALBUMARTIST, COMPOSER, LYRICS, BPM, MUSICBRAINZ_TRACKID, REPLAYGAIN_TRACK_GAIN,
// ... A name no format knows is kept as it is, for a format's free-form place (an ID3v2 TXXX
// frame, a Vorbis comment of that name). A track or disc number and its total are two fields
// (TRACKNUMBER 3, TRACKTOTAL 12), as Vorbis comments hold them; an ID3v2 frame joins them.
using TagFields = std::map<std::string, std::vector<std::string>>;

// A tag as the richer formats hold it (ID3v2 tags, Vorbis comments, RIFF INFO lists): every
// field with every value, and every picture.
struct FullTag {
    // The empty initialisers let an initialiser give only the first members.
    TagFields fields{};
    std::vector<TagPicture> pictures{};
    // The frames of an ID3v2 source that no field names (play counters, private data, ...),
    // as an ID3v2.4 tag of their own; only an ID3v2 target can take them. Empty when none.
    std::vector<uint8_t> id3v2Frames{};

    bool operator==(const FullTag&) const = default;
    bool Empty() const { return fields.empty() && pictures.empty() && id3v2Frames.empty(); }
    // The values of a field; empty when the tag has none.
    const std::vector<std::string>& Values(std::string_view name) const;
    // The values of a field joined by "; "; empty when the tag has none.
    std::string Text(std::string_view name) const;
    // Adds a value to a field (named in any case); an empty value is left out.
    void Add(std::string_view name, std::string value);
};

// The seven texts of a tag, each field's values joined by "; ". The track text is the track
// number with its total after a slash ("3/12") when the tag has one.
TagTexts TextsOfFullTag(const FullTag& tag);

// A tag of the seven texts: each that is not empty, the track only when its text starts with a
// number above 0 (its total, after a slash, as TRACKTOTAL).
FullTag FullTagOfTexts(const TagTexts& texts);

// Puts the fields other tools name differently under their standard names (YEAR as DATE,
// TOTALTRACKS as TRACKTOTAL, ALBUM ARTIST as ALBUMARTIST, ...) unless the standard field is
// there already, and splits "3/12" in TRACKNUMBER and DISCNUMBER into number and total. Drops
// the fields that describe the source's encoded stream (LENGTH; ENCODING or ENCODER, the
// encoder and its settings; iTunSMPB, its delay and padding), which a target, encoded anew,
// does not share.
void NormaliseFieldNames(FullTag& tag);

}  // namespace sonalto
