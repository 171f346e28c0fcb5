#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/reason.h"
#include "tags/full_tag.h"

namespace TagLib::ID3v2 {
class Tag;
}

namespace sonalto {

// ID3 version 2 tags, the tags at the start of nearly every MP3 file (and in an "id3 " chunk of
// some WAV files), read and written through TagLib. Versions 2.2, 2.3 and 2.4 are read;
// versions 2.3 and 2.4 are written.

inline constexpr std::size_t kId3v2HeaderSize = 10;
// The versions a target tag may have: 2.4 (UTF-8 texts, several values in one frame) and 2.3
// (UTF-16 texts), which some players are limited to.
inline constexpr int kId3v2Version3 = 3;
inline constexpr int kId3v2Version4 = 4;
// A whole tag: the 10-byte header and what its 28-bit synchsafe size can count.
inline constexpr std::size_t kMaxId3v2TargetBytes = kId3v2HeaderSize + 0x0FFFFFFF;

// The size of the whole tag (header, frames and footer) whose 10-byte header is `header`;
// 0 when the bytes are not an ID3v2 header.
std::size_t Id3v2TagSize(std::span<const uint8_t, kId3v2HeaderSize> header);

// Every field of a whole tag (`tag` starts with its header) by its unified name, with all its
// values; every picture; and the frames no field names, kept for an ID3v2 target. Nothing when
// the bytes hold no readable tag. Frames past the limits of id3v2_screen.h are left out, and a
// line saying so is added to `warnings` when it is given.
std::optional<FullTag> ParseId3v2(std::span<const uint8_t> tag,
                                  std::vector<Reason>* warnings = nullptr);

// The same for a tag TagLib has read from a file. The frames no field names move out of `tag`.
FullTag FullTagOfId3v2(TagLib::ID3v2::Tag& tag);

// A tag of version `version` (kId3v2Version3 or kId3v2Version4; anything else gives 2.4) with
// every field (a name without a frame of its own in a TXXX frame), every picture and the kept
// frames; texts in UTF-8 for 2.4, UTF-16 for 2.3. The track only when its number is above 0.
// Empty when there is nothing to write. A tag larger than its header can state
// (kMaxId3v2TargetBytes) is built again without its pictures, or not at all; `leftOut`, when
// given, then names what was left out.
std::vector<uint8_t> BuildId3v2(const FullTag& tag, int version = kId3v2Version4,
                                std::string* leftOut = nullptr);

}  // namespace sonalto
