// Reads any bytes as the first pages of an Ogg file, the way a ".ogg" or ".oga" file is told
// apart by its codec: the walk over the page headers must stay inside the bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codecs/decoders/ogg_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    // A copy of exactly `size` bytes, so that AddressSanitizer sees any read past the end.
    const std::vector<uint8_t> bytes(data, data + size);
    const OggContent content = OggContentOfBytes(bytes.data(), bytes.size());
    if (OggContentName(content) == nullptr) __builtin_trap();
    return 0;
}
