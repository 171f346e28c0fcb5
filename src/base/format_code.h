#pragma once

#include <cstdint>

namespace sonalto {

// The kind of a source file, and the target of a batch. The values are those a row and a batch
// carry; a source of any other value has no route.
enum FormatCode : int32_t {
    FORMAT_OGG = 1000,
    FORMAT_WAV = 2000,
    FORMAT_MP3 = 3000,
    // Sources only: never the target of a batch.
    FORMAT_FLAC = 4000,  // native FLAC and FLAC in Ogg
    FORMAT_OPUS = 5000,  // Opus in Ogg
    FORMAT_AIFF = 6000,  // AIFF and AIFF-C
    FORMAT_W64 = 7000,   // Wave64
};

// A source format that is also a target (OGG, WAV, MP3).
inline bool IsTargetFormat(FormatCode format) {
    return format == FORMAT_OGG || format == FORMAT_WAV || format == FORMAT_MP3;
}

}  // namespace sonalto
