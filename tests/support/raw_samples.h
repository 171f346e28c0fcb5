#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonalto::test {

// Raw 16-bit little-endian interleaved PCM, as the reference decoders write it (oggdec -R,
// ffmpeg -f s16le, sox -t s16) and as the .s16 and .raw fixtures hold it.
std::vector<int16_t> Samples16(const std::string& bytes);
std::vector<int16_t> ReadSamples16(const std::string& path);

}  // namespace sonalto::test
