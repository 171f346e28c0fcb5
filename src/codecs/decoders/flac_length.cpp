#include "codecs/decoders/flac_length.h"

#include <FLAC/stream_decoder.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/owned_file.h"
#include "codecs/wav/little_endian.h"

namespace sonalto {
namespace {

// An Ogg page is at most 27 + 255 + 255 * 255 bytes, so the last page that ends a packet starts
// within this many bytes of the end unless the stream ends in pages that continue one packet.
constexpr std::size_t kOggTailBytes = 2 * 65307;

constexpr std::size_t kOggHeaderBytes = 27;

struct DecoderDeleter {
    void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
};
using OwnedDecoder = std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter>;

FLAC__StreamDecoderWriteStatus CountFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const*, void* client) {
    *static_cast<uint64_t*>(client) += frame->header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void IgnoreError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

}  // namespace

uint64_t LastOggGranule(const std::string& path) {
    const OwnedFile file(std::fopen(path.c_str(), "rb"));
    struct stat info {};
    if (!file || fstat(fileno(file.get()), &info) != 0 || info.st_size <= 0) return 0;
    const auto size = static_cast<uint64_t>(info.st_size);
    const uint64_t start = size > kOggTailBytes ? size - kOggTailBytes : 0;
    std::vector<uint8_t> tail(static_cast<std::size_t>(size - start));
    if (::fseeko(file.get(), static_cast<off_t>(start), SEEK_SET) != 0 ||
        std::fread(tail.data(), 1, tail.size(), file.get()) != tail.size()) {
        return 0;
    }
    // From the last page backwards: a page whose header and segment table fit before the end,
    // and whose granule is set (-1 marks a page on which no packet ends).
    for (std::size_t at = tail.size() >= kOggHeaderBytes ? tail.size() - kOggHeaderBytes + 1 : 0;
         at-- > 0;) {
        const uint8_t* page = tail.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) continue;
        const std::size_t segments = page[26];
        if (at + kOggHeaderBytes + segments > tail.size()) continue;
        const uint64_t granule = LoadLe64(page + 6);
        if (granule == UINT64_MAX) continue;
        return granule;
    }
    return 0;
}

uint64_t CountFlacSamples(const std::string& path) {
    const OwnedDecoder decoder(FLAC__stream_decoder_new());
    if (!decoder) return 0;
    uint64_t samples = 0;
    if (FLAC__stream_decoder_init_file(decoder.get(), path.c_str(), CountFrame, nullptr,
                                       IgnoreError,
                                       &samples) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_stream(decoder.get())) {
        return 0;
    }
    return samples;
}

}  // namespace sonalto
