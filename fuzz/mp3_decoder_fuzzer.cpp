// Opens any bytes as an MP3 file (an ID3v2 tag and leading data skipped, a false sync searched
// past), decodes every frame and looks for the ID3v1 block at the end.
#include <array>
#include <cstdint>

#include "codecs/decoders/mp3_decoder.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const fuzz::FuzzInputFile input(data, size);
    // One decoder for every input: what it keeps across opens (the untouched resampling
    // filters of the formats met) is then designed once, not again at every input.
    static CMp3Decoder decoder;
    if (!decoder.Open(input.path())) return 0;
    decoder.GetId3v1Tag();
    std::array<int16_t, kMaxChunkSamples> left{};
    std::array<int16_t, kMaxChunkSamples> right{};
    // A mono start gets no right buffer, as the converter gives it none.
    PcmChunk chunk{left.data(), decoder.channels() == 2 ? right.data() : nullptr};
    while (decoder.Read(chunk) && chunk.endOfStream == 0) {
        if (chunk.count < 0 || chunk.count > kMaxChunkSamples) __builtin_trap();
    }
    decoder.Close();
    return 0;
}
