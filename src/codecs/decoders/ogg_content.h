#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sonalto {

// What an Ogg file carries, told by the first packet of its first audio stream.
enum class OggContent {
    NotOgg,  // no Ogg page at the start (or the file cannot be read)
    Vorbis,
    Opus,
    Flac,
    Speex,
    Other,  // an Ogg stream of another codec (Theora, ...)
};

// Reads the beginning-of-stream pages at the start of `bytes` (a Skeleton stream is passed over).
OggContent OggContentOfBytes(const uint8_t* bytes, std::size_t size);
// The same for the start of a file.
OggContent OggContentOf(const std::string& path);

// "Vorbis", "Opus", "FLAC", "Speex", ...: for messages.
const char* OggContentName(OggContent content);

}  // namespace sonalto
