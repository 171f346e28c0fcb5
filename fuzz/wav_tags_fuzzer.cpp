// Reads any bytes as a WAV file's tags (an id3 chunk and a LIST/INFO chunk, through TagLib's
// RIFF walker), as an AIFF file's ID3 chunk and as the sub-chunks of an INFO list; what comes out
// must be usable by both target formats.
#include <cstdint>
#include <span>

#include "fuzz_full_tag.h"
#include "tags/aiff_tags.h"
#include "tags/wav_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const std::span<const uint8_t> bytes(data, size);
    if (const auto tag = ParseWavTags(bytes)) fuzz::RequireUsableTag(*tag);
    if (const auto tag = ParseAiffTags(bytes)) fuzz::RequireUsableTag(*tag);
    fuzz::RequireUsableTag(FullTagOfInfoList(bytes));
    return 0;
}
