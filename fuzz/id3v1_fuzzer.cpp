// Parses the last 128 bytes of any input as an ID3v1 block; what comes out must be valid UTF-8
// and must survive being written back into a block.
#include <algorithm>
#include <cstdint>

#include "fuzz_checks.h"
#include "tags/id3v1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    Id3v1Block block{};
    const std::size_t taken = std::min(size, kId3v1Size);
    std::copy(data + size - taken, data + size, block.begin());
    const TagTexts texts = ParseId3v1(block);
    for (const std::string* text : {&texts.title, &texts.artist, &texts.album, &texts.year,
                                    &texts.genre, &texts.comment, &texts.track}) {
        fuzz::RequireValidUtf8(*text);
    }
    BuildId3v1(texts);
    return 0;
}
