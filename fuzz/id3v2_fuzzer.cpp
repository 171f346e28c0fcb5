// Reads any bytes as the ID3v2 tag at the start of an MP3 file: every text that comes out must
// be valid UTF-8, and a tag built from what was read must read back.
#include <cstdint>
#include <span>

#include "fuzz_full_tag.h"
#include "tags/id3v2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const auto tag = ParseId3v2(std::span<const uint8_t>(data, size));
    if (tag) fuzz::RequireUsableTag(*tag);
    return 0;
}
