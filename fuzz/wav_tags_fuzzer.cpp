// Reads any bytes as a WAV file's tags (an id3 chunk and a LIST/INFO chunk, through TagLib's
// RIFF walker) and as the sub-chunks of an INFO list; what comes out must be usable by both
// target formats.
#include <cstdint>
#include <span>

#include "fuzz_full_tag.h"
#include "tags/wav_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const std::span<const uint8_t> bytes(data, size);
    if (const auto tag = ParseWavTags(bytes)) fuzz::RequireUsableTag(*tag);
    fuzz::RequireUsableTag(FullTagOfInfoList(bytes));
    return 0;
}
