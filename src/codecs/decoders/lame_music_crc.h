#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace sonalto {

// LAME records in the tag of its first (Info or Xing) frame the length of the stream it wrote
// and a CRC-16 of the frames after that first one: a check of every byte of the audio, which MP3
// frames themselves rarely carry.
struct LameMusicRecord {
    int64_t musicStart = 0;  // the first byte after the Info frame
    int64_t musicEnd = 0;    // the byte after the last frame LAME wrote
    uint16_t crc = 0;
};

// The record of the LAME tag in the frame that starts at `frameStart` of `file`; nothing when
// the frame holds none, its own CRC does not match, or it records no length. The read position
// is not kept.
std::optional<LameMusicRecord> ReadLameMusicRecord(std::FILE* file, int64_t frameStart);

// The CRC-16 (the polynomial 0x8005, reflected, from 0) LAME keeps of the bytes from `begin` to
// `end` of `file`; nothing when they cannot all be read.
std::optional<uint16_t> LameMusicCrc(std::FILE* file, int64_t begin, int64_t end);

}  // namespace sonalto
