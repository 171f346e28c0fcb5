#pragma once

#include <cstdint>

namespace sonalto {

// The kind of a source file, and the target of a batch. The values are those a row and a batch
// carry; a source of any other value has no route.
enum FormatCode : int32_t {
    FORMAT_OGG = 1000,
    FORMAT_WAV = 2000,
    FORMAT_MP3 = 3000,
};

}  // namespace sonalto
