#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// A tag as the richer formats hold it (ID3v2 frames, Vorbis comments): the seven texts whole,
// in UTF-8, and what an ID3v1 block has no room for.
struct FullTag {
    // The empty initialisers let an initialiser give only the first members.
    TagTexts texts{};
    std::string albumArtist{};
    std::string disc{};  // "1", "1/2"
    std::optional<TagPicture> cover{};

    bool operator==(const FullTag&) const = default;
    bool Empty() const {
        return texts == TagTexts{} && albumArtist.empty() && disc.empty() && !cover;
    }
};

}  // namespace sonalto
