// Opens any bytes as a WAV file and reads every sample out of what opens, whatever the
// encoding, MPEG data inside a WAV file included.
#include <array>
#include <cstdint>

#include "codecs/wav/wav_reader.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const fuzz::FuzzInputFile input(data, size);
    CWavReader reader;
    if (!reader.Open(input.path()) || !reader.PrepareRead()) return 0;
    // Room for the widest delivery (4 bytes a sample) on both channels.
    std::array<int32_t, kMaxChunkSamples> left{};
    std::array<int32_t, kMaxChunkSamples> right{};
    PcmChunk chunk{left.data(), reader.outChannels == 2 ? right.data() : nullptr};
    while (reader.ReadChunk(chunk) && chunk.endOfStream == 0) {
        if (chunk.count < 0 || chunk.count > kMaxChunkSamples) __builtin_trap();
    }
    reader.Close();
    return 0;
}
