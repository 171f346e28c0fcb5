#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tags/full_tag.h"

namespace sonalto {

// ID3 version 2 tags, the tags at the start of nearly every MP3 file, read and written through
// TagLib. Versions 2.2, 2.3 and 2.4 are read; version 2.4 in UTF-8 is written.

inline constexpr std::size_t kId3v2HeaderSize = 10;

// The size of the whole tag (header, frames and footer) whose 10-byte header is `header`;
// 0 when the bytes are not an ID3v2 header.
std::size_t Id3v2TagSize(std::span<const uint8_t, kId3v2HeaderSize> header);

// The texts, album artist, disc and cover of a whole tag (`tag` starts with its header).
// Several values of one frame are joined by "; ". The cover is the front cover, or else the
// first picture. Nothing when the bytes hold no readable tag.
std::optional<FullTag> ParseId3v2(std::span<const uint8_t> tag);

// A version 2.4 tag in UTF-8 with a frame for each text that is not empty, the track only when
// its text starts with a number above 0, and the cover; empty when there is nothing to write.
std::vector<uint8_t> BuildId3v2(const FullTag& tag);

}  // namespace sonalto
