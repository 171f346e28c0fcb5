/*
 * Decodes the four-byte header of an MPEG audio frame into rates and sizes, and reads the frame
 * count out of a VBRI header. ParseFrameHeader turns away reserved bit patterns before it uses any
 * field as a table index. VbriFrameCount is independent of it and checks only the length and the
 * magic bytes.
 */
#include "codecs/decoders/mp3_frame_header.h"

#include <cstring>

namespace sonalto {
namespace {

// kbit/s by [MPEG-1 ? 0 : 1][layer - 1][index].
constexpr int32_t kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}},
};
constexpr int32_t kSampleRates[3] = {44100, 48000, 32000};

}  // namespace

std::optional<MpegFrameHeader> ParseFrameHeader(std::span<const uint8_t> w) {
    // The sync is eleven set bits, not twelve, because MPEG-2.5 clears the twelfth.
    if (w.size() < 4 || w[0] != 0xFF || (w[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (w[1] >> 3) & 3;
    const int layerBits = (w[1] >> 1) & 3;
    const int bitRateIndex = w[2] >> 4;
    const int rateIndex = (w[2] >> 2) & 3;
    // Rate index 3 would read past kSampleRates, and bit rate index 15 would give -1.
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 15 || rateIndex == 3 ||
        (w[3] & 3) == 2) {
        return std::nullopt;
    }
    MpegFrameHeader header;
    header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    // The layer bits count down: 3 is layer 1, 1 is layer 3.
    header.layer = 4 - layerBits;
    header.bitRate = kBitRates[header.version == 1 ? 0 : 1][header.layer - 1][bitRateIndex];
    const int rateDivisor = header.version == 1 ? 1 : header.version == 2 ? 2 : 4;
    header.sampleRate = kSampleRates[rateIndex] / rateDivisor;
    header.mode = w[3] >> 6;
    const int padding = (w[2] >> 1) & 1;
    if (header.layer == 1) {
        header.samplesPerFrame = 384;
        // Layer 1 is sized in four-byte slots, so rounding down and padding come before the
        // multiplication: 384 kbit/s at 44100 Hz gives 104 slots, 416 bytes, or 420 padded.
        header.frameBytes = (12 * header.bitRate * 1000 / header.sampleRate + padding) * 4;
    } else {
        header.samplesPerFrame = header.layer == 3 && header.version != 1 ? 576 : 1152;
        // MPEG-1 layer 3 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, 418
        // padded.
        header.frameBytes =
            header.samplesPerFrame / 8 * header.bitRate * 1000 / header.sampleRate + padding;
    }
    return header;
}

std::optional<uint32_t> VbriFrameCount(std::span<const uint8_t> frame) {
    // The header sits 32 bytes after the frame header whatever the stream's mode.
    constexpr std::size_t kAt = 4 + 32;
    // 18 bytes reach just past the big-endian count, which starts at offset 14.
    if (frame.size() < kAt + 18 || std::memcmp(frame.data() + kAt, "VBRI", 4) != 0) {
        return std::nullopt;
    }
    const uint8_t* count = frame.data() + kAt + 14;
    return (uint32_t{count[0]} << 24) | (uint32_t{count[1]} << 16) | (uint32_t{count[2]} << 8) |
           count[3];
}

}  // namespace sonalto
