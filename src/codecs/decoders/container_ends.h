#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonalto {

// What a container's own header says of its length, and whether a stream reaches its end, for
// the sources whose decoders take the length from the bytes that are there: libsndfile counts
// the frames a cut AIFF or Wave64 file still holds, and an Ogg file cut short ends with a page
// whose position is simply earlier. Each reads only the header or the last pages.

// The frame count of an AIFF or AIFF-C file's COMM chunk; nothing when there is none.
std::optional<uint64_t> AiffStatedFrames(const std::string& path);

// The frames the data chunk of a Wave64 file holds by its stated size; nothing when the header
// does not say.
std::optional<uint64_t> Wave64StatedFrames(const std::string& path);

// False when the file's last Ogg page does not mark the end of its stream: the file was cut
// short. True also when the file cannot be read (nothing to say).
bool OggStreamComplete(const std::string& path);

}  // namespace sonalto
