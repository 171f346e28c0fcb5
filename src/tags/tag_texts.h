#pragma once

#include <cstdint>
#include <string>

#include "tags/tag_info.h"

namespace sonalto {

// The seven texts of a tag, in UTF-8, each empty when absent: what an ID3v1 block, a Vorbis
// comment list and a fixed tag record have in common. The year is the Vorbis DATE comment; the
// genre is a name (from the genre table, or whatever a comment holds); the track is a text that
// starts with its number ("7", "03/12"). The empty initialisers let a designated initialiser
// name only the texts it has.
struct TagTexts {
    std::string title{}, artist{}, album{}, year{}, genre{}, comment{}, track{};

    bool operator==(const TagTexts&) const = default;
};

// The texts of a record: its genre as the table's name ("" for 255 and any number outside the
// table) and its track as decimal text when hasTrack is set, else "".
TagTexts TagTextsOf(const TagInfo& tag);

// The leading decimal number of a track text ("03/12" gives 3); 0 when it has none.
int32_t LeadingTrackNumber(const std::string& text);

}  // namespace sonalto
