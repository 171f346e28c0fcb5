#include "codecs/decoders/ogg_content.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/owned_file.h"

namespace sonalto {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr uint8_t kBeginningOfStream = 0x02;
// Enough for the beginning-of-stream pages of a few multiplexed streams.
constexpr std::size_t kSniffBytes = 64 * 1024;

bool StartsWith(const uint8_t* packet, std::size_t size, std::string_view magic) {
    return size >= magic.size() && std::memcmp(packet, magic.data(), magic.size()) == 0;
}

// The codec of a first packet; nothing (NotOgg) for a Skeleton stream, which describes the
// others and is passed over.
OggContent CodecOf(const uint8_t* packet, std::size_t size) {
    using namespace std::string_view_literals;
    if (StartsWith(packet, size, "\x01vorbis"sv)) return OggContent::Vorbis;
    if (StartsWith(packet, size, "OpusHead"sv)) return OggContent::Opus;
    if (StartsWith(packet, size,
                   "\x7f"
                   "FLAC"sv))
        return OggContent::Flac;
    if (StartsWith(packet, size, "Speex   "sv)) return OggContent::Speex;
    if (StartsWith(packet, size, "fishead\0"sv)) return OggContent::NotOgg;
    return OggContent::Other;
}

}  // namespace

OggContent OggContentOfBytes(const uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    bool sawPage = false;
    while (at + kPageHeaderBytes <= size) {
        const uint8_t* page = bytes + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) break;
        const bool beginning = (page[5] & kBeginningOfStream) != 0;
        if (!beginning) break;  // past the first pages: no stream we know began
        sawPage = true;
        const std::size_t segments = page[26];
        if (at + kPageHeaderBytes + segments > size) break;
        const uint8_t* table = page + kPageHeaderBytes;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += table[i];
        // The first packet of a beginning-of-stream page starts its body; only its first bytes
        // (up to the end of the first lacing run) are needed.
        std::size_t firstPacket = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            firstPacket += table[i];
            if (table[i] < 255) break;
        }
        const std::size_t bodyAt = at + kPageHeaderBytes + segments;
        const std::size_t available = bodyAt < size ? size - bodyAt : 0;
        const OggContent codec = CodecOf(bytes + bodyAt, std::min(firstPacket, available));
        if (codec != OggContent::NotOgg) return codec;
        at = bodyAt + body;
    }
    return sawPage ? OggContent::Other : OggContent::NotOgg;
}

OggContent OggContentOf(const std::string& path) {
    OwnedFile file(std::fopen(path.c_str(), "rb"));
    if (!file) return OggContent::NotOgg;
    std::vector<uint8_t> start(kSniffBytes);
    const std::size_t read = std::fread(start.data(), 1, start.size(), file.get());
    return OggContentOfBytes(start.data(), read);
}

const char* OggContentName(OggContent content) {
    switch (content) {
        case OggContent::Vorbis:
            return "Vorbis";
        case OggContent::Opus:
            return "Opus";
        case OggContent::Flac:
            return "FLAC";
        case OggContent::Speex:
            return "Speex";
        case OggContent::Other:
            return "another codec";
        case OggContent::NotOgg:
            break;
    }
    return "nothing";
}

}  // namespace sonalto
