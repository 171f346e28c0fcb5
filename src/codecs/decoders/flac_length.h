#pragma once

#include <cstdint>
#include <string>

namespace sonalto {

// The length of a FLAC stream whose STREAMINFO states none (total samples 0: a stream encoded
// to a pipe, or put into Ogg by a tool that leaves it out), in samples per channel.

// Ogg: the granule position of the last page that ends a packet, which is the number of the
// stream's last sample, as players read an Ogg file's length. 0 when no such page is found.
uint64_t LastOggGranule(const std::string& path);

// Native FLAC: counted by decoding every frame (without checking the MD5 signature), since
// nothing in the file states it; exact, at the cost of one decode of the file. 0 when the
// stream cannot be decoded.
uint64_t CountFlacSamples(const std::string& path);

}  // namespace sonalto
