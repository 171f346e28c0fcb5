// Opens any bytes as a FLAC, Ogg FLAC, Opus, AIFF or Wave64 file (the first byte picks which) and
// decodes it to the end: the libraries parse, our code folds their frames of any channel count
// and width into chunks, which must keep the chunk contract whatever the stream claims.
#include <array>
#include <cstdint>

#include "codecs/decoders/flac_decoder.h"
#include "codecs/decoders/opus_decoder.h"
#include "codecs/decoders/sndfile_decoder.h"
#include "fuzz_checks.h"
#include "fuzz_input_file.h"
#include "tags/vorbis_comment_tags.h"

namespace {

template <typename Decoder>
void Drain(Decoder& decoder) {
    std::array<int32_t, sonalto::kMaxChunkSamples> left{};
    std::array<int32_t, sonalto::kMaxChunkSamples> right{};
    sonalto::PcmChunk chunk{left.data(), decoder.outChannels() == 2 ? right.data() : nullptr};
    // A stream ends, or fails; either way within a bounded number of reads of this input.
    for (int reads = 0; reads < 1 << 20 && chunk.endOfStream == 0; ++reads) {
        const bool ok = decoder.Read(chunk);
        if (chunk.count < 0 || chunk.count > sonalto::kMaxChunkSamples) __builtin_trap();
        if (!ok) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 4;
    const fuzz::FuzzInputFile input(data + 1, size - 1);
    const bool downmix = (data[0] & 0x10) != 0;
    if (kind == 0) {
        CFlacDecoder decoder;
        decoder.SetDownmix(downmix);
        if (!decoder.Open(input.path())) return 0;
        const FullTag tag = FullTagOfComments(decoder.AllComments());
        for (const TagPicture& picture : tag.pictures) fuzz::RequireValidUtf8(picture.description);
        Drain(decoder);
        decoder.Damage();
    } else if (kind == 1) {
        COpusDecoder decoder;
        decoder.SetDownmix(downmix);
        if (!decoder.Open(input.path())) return 0;
        for (const std::string& comment : decoder.comments) fuzz::RequireValidUtf8(comment);
        Drain(decoder);
    } else {
        CSndfileDecoder decoder;
        decoder.SetDownmix(downmix);
        if (!decoder.Open(input.path(),
                          kind == 2 ? SndfileContainer::Aiff : SndfileContainer::Wave64)) {
            return 0;
        }
        Drain(decoder);
    }
    return 0;
}
