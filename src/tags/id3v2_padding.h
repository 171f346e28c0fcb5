#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sonalto {

// `tag`, a whole ID3v2 tag of version 2.3 or 2.4 as BuildId3v2 renders it (no extended header,
// no footer), made exactly `size` bytes long: its frames, then zero padding, with the header's
// size field set to match. Nothing when its frames need more than `size` bytes, or when the
// tag is not one this can walk. A tag rewritten in the file at the size it had keeps every
// byte after it where it was.
std::optional<std::vector<uint8_t>> Id3v2OfSize(const std::vector<uint8_t>& tag, std::size_t size);

}  // namespace sonalto
