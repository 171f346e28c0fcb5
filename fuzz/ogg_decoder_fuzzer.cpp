// Opens any bytes as an OGG Vorbis file through vorbisfile, takes its comments, tag texts and
// pictures (which must be usable by both target formats), and decodes it to the end.
#include <array>
#include <cstdint>

#include "codecs/decoders/ogg_decoder.h"
#include "fuzz_checks.h"
#include "fuzz_full_tag.h"
#include "fuzz_input_file.h"
#include "tags/vorbis_comment_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const fuzz::FuzzInputFile input(data, size);
    COggDecoder decoder;
    if (!decoder.Open(input.path())) return 0;
    decoder.GetTagTexts();
    // Every comment whole, and the full tag with its picture, as an OGG or MP3 target takes it.
    fuzz::RequireUsableTag(FullTagOfComments(decoder.AllComments()));
    std::array<int16_t, kMaxChunkSamples> left{};
    std::array<int16_t, kMaxChunkSamples> right{};
    PcmChunk chunk{left.data(), decoder.channels >= 2 ? right.data() : nullptr};
    do {
        decoder.Read(chunk);
        if (chunk.count < 0 || chunk.count > kMaxChunkSamples) __builtin_trap();
    } while (chunk.endOfStream == 0);
    decoder.Close();
    return 0;
}
