#include "codecs/encoders/lame_tag_gains.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonalto {
namespace {

// From the extension's start (its 9-byte encoder version): the fields and the CRC-16 that
// covers the frame up to itself.
constexpr std::size_t kPeakAt = 11;
constexpr std::size_t kTrackGainAt = 15;
constexpr std::size_t kAlbumGainAt = 17;
constexpr std::size_t kCrcAt = 34;
constexpr std::size_t kExtensionBytes = 36;

// The Xing/Info header begins after the frame header and the side information: 9, 17 or 32
// bytes of it, by MPEG version and channels.
std::optional<std::size_t> XingAt(std::span<const uint8_t> frame) {
    for (const std::size_t at : {std::size_t{4 + 32}, std::size_t{4 + 17}, std::size_t{4 + 9}}) {
        if (at + 8 > frame.size()) continue;
        if (std::memcmp(frame.data() + at, "Xing", 4) == 0 ||
            std::memcmp(frame.data() + at, "Info", 4) == 0) {
            return at;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> ExtensionAt(std::span<const uint8_t> frame) {
    const std::optional<std::size_t> xing = XingAt(frame);
    if (!xing) return std::nullopt;
    const uint8_t flags = frame[*xing + 7];
    // Frame count, byte count, seek table and quality, each there when its flag is set.
    std::size_t at = *xing + 8;
    if ((flags & 1) != 0) at += 4;
    if ((flags & 2) != 0) at += 4;
    if ((flags & 4) != 0) at += 100;
    if ((flags & 8) != 0) at += 4;
    if (at + kExtensionBytes > frame.size() || frame[at] != 'L') return std::nullopt;
    return at;
}

// CRC-16 with the polynomial 0x8005, reflected, from 0: the one LAME computes.
uint16_t LameCrc(std::span<const uint8_t> bytes) {
    uint16_t crc = 0;
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001U)
                                  : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

// Name code (1 radio, 2 audiophile), originator 3 (determined automatically), sign and
// magnitude in tenths of a dB.
uint16_t GainField(unsigned nameCode, double gainDb) {
    const long tenths = std::clamp(std::lround(gainDb * 10.0), -0x1FEL, 0x1FEL);
    unsigned field = (nameCode << 13) | (3U << 10);
    if (tenths < 0) field |= 0x200U;
    field |= static_cast<unsigned>(std::labs(tenths));
    return static_cast<uint16_t>(field);
}

void PutBigEndian16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

}  // namespace

bool PutLameTagGains(std::span<uint8_t> frame, const LameTagGains& gains) {
    const std::optional<std::size_t> extension = ExtensionAt(frame);
    if (!extension) return false;
    uint8_t* fields = frame.data() + *extension;
    if (gains.peak) {
        // Fixed point with 2^23 as full scale, as LAME writes it.
        const double scaled = std::clamp(*gains.peak, 0.0, 255.0) * 8388608.0;
        const auto peak = static_cast<uint32_t>(std::lround(scaled));
        fields[kPeakAt] = static_cast<uint8_t>(peak >> 24);
        fields[kPeakAt + 1] = static_cast<uint8_t>(peak >> 16);
        fields[kPeakAt + 2] = static_cast<uint8_t>(peak >> 8);
        fields[kPeakAt + 3] = static_cast<uint8_t>(peak);
    }
    if (gains.trackGain) PutBigEndian16(fields + kTrackGainAt, GainField(1, *gains.trackGain));
    if (gains.albumGain) PutBigEndian16(fields + kAlbumGainAt, GainField(2, *gains.albumGain));
    PutBigEndian16(fields + kCrcAt, LameCrc(frame.first(*extension + kCrcAt)));
    return true;
}

}  // namespace sonalto
