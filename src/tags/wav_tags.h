#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/reason.h"
#include "tags/full_tag.h"

namespace sonalto {

// The tags a WAV file may carry beside its audio, read through TagLib's RIFF support: an ID3v2
// tag in an "id3 " (or "ID3 ") chunk, as many taggers write it, and a LIST chunk of type INFO.
// Where both name a field, the ID3v2 tag's values are taken. Nothing when the file has neither,
// or is no RIFF WAVE file TagLib can walk. What the ID3v2 tag had to leave out (ParseId3v2) is
// added to `warnings` when it is given.
std::optional<FullTag> ReadWavTags(const std::string& path,
                                   std::vector<Reason>* warnings = nullptr);
// The same for a whole file in memory.
std::optional<FullTag> ParseWavTags(std::span<const uint8_t> file);

// The fields of the sub-chunks of an INFO list (the bytes after "INFO"): INAM as TITLE, IART as
// ARTIST, IPRD as ALBUM, ICRD as DATE, and so on; a sub-chunk with no such name is left out.
// A text is taken up to its first zero byte, as UTF-8 when it is well formed, else as
// Windows-1252 (what Windows tools write).
FullTag FullTagOfInfoList(std::span<const uint8_t> list);

}  // namespace sonalto
