#pragma once

#include <cstdint>

namespace sonalto {

// The kind of a source file, and the target of a batch. The values are those a row and a batch
// carry; a source of any other value has no route. What each format is and does is its row of
// the format table (`base/format_table.h`).
enum FormatCode : int32_t {
    FORMAT_OGG = 1000,
    FORMAT_WAV = 2000,
    FORMAT_MP3 = 3000,
    FORMAT_FLAC = 4000,  // native FLAC and FLAC in Ogg as a source, native FLAC as a target
    FORMAT_OPUS = 5000,  // Opus in Ogg
    // Sources only: never the target of a batch.
    FORMAT_AIFF = 6000,  // AIFF and AIFF-C
    FORMAT_W64 = 7000,   // Wave64
};

}  // namespace sonalto
