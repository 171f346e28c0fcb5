/*
 * Finds the checksum LAME stored in an MP3's first frame and recomputes it from the audio bytes,
 * so that a caller can compare the two. ReadLameMusicRecord loads the whole frame, steps over the
 * fields before the LAME tag and accepts the tag only when its own CRC holds. The byte range it
 * returns fits the begin and end of LameMusicCrc, and both run the same CRC routine.
 */
#include "codecs/decoders/lame_music_crc.h"

#include <sys/types.h>

#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "codecs/decoders/mp3_frame_header.h"

namespace sonalto {
namespace {

constexpr std::size_t kTagBytes = 36;  // "LAME", the version and the fields, both CRCs last

// Takes the running value and returns the next, so a long range can be fed block by block with the
// same result as in one pass.
uint16_t Crc16(uint16_t crc, std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        }
    }
    return crc;
}

uint32_t Big32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// Where the Xing or Info header of a Layer III frame starts: after the side information.
std::size_t XingOffset(const MpegFrameHeader& header) {
    // A stereo MPEG 1 frame gives 4 + 32 = 36, a mono MPEG 2 frame 4 + 9 = 13.
    const bool mpeg1 = header.version == 1;
    const bool mono = header.channels() == 1;
    return 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
}

}  // namespace

std::optional<LameMusicRecord> ReadLameMusicRecord(std::FILE* file, int64_t frameStart) {
    std::array<uint8_t, 4> start{};
    if (::fseeko(file, static_cast<off_t>(frameStart), SEEK_SET) != 0 ||
        std::fread(start.data(), 1, start.size(), file) != start.size()) {
        return std::nullopt;
    }
    const std::optional<MpegFrameHeader> header = ParseFrameHeader(start);
    if (!header || header->layer != 3 || header->frameBytes <= 0) return std::nullopt;
    std::vector<uint8_t> frame(static_cast<std::size_t>(header->frameBytes));
    std::memcpy(frame.data(), start.data(), start.size());
    if (std::fread(frame.data() + 4, 1, frame.size() - 4, file) != frame.size() - 4) {
        return std::nullopt;
    }
    const std::size_t xing = XingOffset(*header);
    if (xing + 8 > frame.size() ||
        (std::memcmp(&frame[xing], "Info", 4) != 0 && std::memcmp(&frame[xing], "Xing", 4) != 0)) {
        return std::nullopt;
    }
    const uint32_t flags = Big32(&frame[xing + 4]);
    // Each of the low four flag bits adds an optional field before the tag: with all set, it lies
    // 8 + 4 + 4 + 100 + 4 = 120 bytes after xing.
    const std::size_t lame = xing + 8 + ((flags & 1) != 0 ? 4 : 0) + ((flags & 2) != 0 ? 4 : 0) +
                             ((flags & 4) != 0 ? 100 : 0) + ((flags & 8) != 0 ? 4 : 0);
    // The bounds test comes first: it keeps the compare and the reads up to tag[35] inside the
    // frame.
    if (lame + kTagBytes > frame.size() || std::memcmp(&frame[lame], "LAME", 4) != 0) {
        return std::nullopt;
    }
    const uint8_t* tag = &frame[lame];
    // The tag's own CRC covers the frame up to it.
    const uint16_t tagCrc = static_cast<uint16_t>((tag[34] << 8) | tag[35]);
    if (Crc16(0, std::span(frame).first(lame + 34)) != tagCrc) return std::nullopt;
    const uint32_t musicLength = Big32(tag + 28);
    // The length counts from the start of this frame, so one no larger than the frame, 0 included,
    // leaves no music to check.
    if (musicLength <= frame.size()) return std::nullopt;
    return LameMusicRecord{frameStart + static_cast<int64_t>(frame.size()),
                           frameStart + static_cast<int64_t>(musicLength),
                           static_cast<uint16_t>((tag[32] << 8) | tag[33])};
}

std::optional<uint16_t> LameMusicCrc(std::FILE* file, int64_t begin, int64_t end) {
    if (begin > end || ::fseeko(file, static_cast<off_t>(begin), SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> block(64 * 1024);
    uint16_t crc = 0;
    for (int64_t left = end - begin; left > 0;) {
        const auto want = static_cast<std::size_t>(std::min<int64_t>(left, int64_t(block.size())));
        // A short read yields nothing, not the CRC of a part.
        if (std::fread(block.data(), 1, want, file) != want) return std::nullopt;
        crc = Crc16(crc, std::span(block).first(want));
        left -= static_cast<int64_t>(want);
    }
    return crc;
}

}  // namespace sonalto
