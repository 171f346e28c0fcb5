// Opens any bytes as an MP3 file (an ID3v2 tag and leading data skipped, a false sync searched
// past), decodes every frame and looks for the ID3v1 block at the end.
#include <mpg123.h>

#include <array>
#include <cstdint>
#include <set>

#include "codecs/decoders/mp3_decoder.h"
#include "fuzz_input_file.h"

namespace {

// How many ratios there are between two of the sample rates MPEG audio has (34 for its nine).
std::size_t RateRatios() {
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    std::set<double> ratios;
    for (std::size_t from = 0; from < count; ++from) {
        for (std::size_t to = 0; to < count; ++to) {
            if (from != to) ratios.insert(double(rates[to]) / double(rates[from]));
        }
    }
    return ratios.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const fuzz::FuzzInputFile input(data, size);
    // One decoder for every input, keeping a resampling filter for every ratio of rates: each
    // is then designed once per process, not again whenever an input switches among more
    // ratios than a decoder keeps by default.
    static CMp3Decoder decoder(RateRatios());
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
