// Opens any bytes as an OGG Vorbis file through vorbisfile, takes its comments and tag texts,
// and decodes it to the end.
#include <array>
#include <cstdint>

#include "audio/ogg_decoder.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const fuzz::FuzzInputFile input(data, size);
    COggDecoder decoder;
    if (!decoder.Open(input.path())) return 0;
    decoder.GetTagTexts();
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
