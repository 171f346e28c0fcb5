#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/reason.h"

namespace sonalto {

// What one ID3v2 tag of a source may bring into memory. A frame may be stored zlib-compressed,
// and a few hundred kilobytes of a hostile file can stand for gigabytes once expanded; frames
// past these limits are left out of the tag with a warning. The help states the same figures.
inline constexpr std::size_t kMaxId3v2FrameBytes = std::size_t{1} << 20;  // a text or other frame
inline constexpr std::size_t kMaxId3v2PictureBytes = std::size_t{16} << 20;  // one picture
inline constexpr std::size_t kMaxId3v2ContentBytes = std::size_t{32} << 20;  // all frames together
inline constexpr std::size_t kMaxId3v2Frames = 4096;

struct ScreenedId3v2 {
    // The tag again with every kept frame stored plainly (no compression, grouping or
    // unsynchronisation), ready for a parser that expands frames without a bound.
    std::vector<uint8_t> tag;
    // One line per kind of frame left out ("ID3v2 frame TIT2 of 268435456 bytes left out: ...").
    std::vector<Reason> warnings;
};

// Walks the frames of a whole tag (`tag` starts with its 10-byte header; versions 2.2 to 2.4)
// and keeps those within the limits above. Bytes that are not an ID3v2 tag come back as they
// are.
ScreenedId3v2 ScreenId3v2(std::span<const uint8_t> tag);

}  // namespace sonalto
