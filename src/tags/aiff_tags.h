#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tags/full_tag.h"

namespace sonalto {

// The ID3v2 tag of an AIFF or AIFF-C file, in its "ID3 " chunk (how taggers tag AIFF files),
// read through TagLib with every field and picture. Nothing when the file has none, or is no
// AIFF file TagLib can walk.
std::optional<FullTag> ReadAiffTags(const std::string& path);
// The same for a whole file in memory.
std::optional<FullTag> ParseAiffTags(std::span<const uint8_t> file);

}  // namespace sonalto
