// Decodes any bytes as the text of a Vorbis comment, the way the OGG reader does: the lenient
// decode must give valid UTF-8, and the cut to the comment limit must not split a sequence.
#include <cstdint>
#include <string>

#include "codecs/decoders/ogg_decoder.h"
#include "fuzz_checks.h"
#include "tags/tag_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto text = Utf8ToAnsi(bytes);
    if (!text) return 0;
    fuzz::RequireValidUtf8(*text);
    // The first byte picks a limit, so that cuts fall everywhere in the text.
    const std::size_t limit = size > 0 ? data[0] : 0;
    const std::string cut = CutUtf8(*text, limit);
    if (cut.size() > limit || text->compare(0, cut.size(), cut) != 0) __builtin_trap();
    fuzz::RequireValidUtf8(cut);
    return 0;
}
