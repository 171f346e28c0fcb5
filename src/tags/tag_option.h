#pragma once

#include <cstdint>

namespace sonalto {

// OGGID3TagOpt and ID3TagOpt: which tag a target gets, as the store keeps it. The settings fields
// stay plain integers, since a hand-edited store may hold anything; any other value writes no
// tag.
enum TagOption : int32_t {
    TAG_FIXED = 0,        // the tag the user entered
    TAG_FROM_SOURCE = 1,  // the source's own tags, carried over
    TAG_NONE = 2,
};

}  // namespace sonalto
