#pragma once

#include <cstdint>

namespace sonalto {

// RIFF stores every multi-byte field little-endian; these helpers read and write such fields
// byte by byte, so the code is right whatever the host's own byte order.

inline uint16_t LoadLe16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline int16_t LoadLe16Signed(const uint8_t* bytes) {
    return static_cast<int16_t>(LoadLe16(bytes));
}

inline uint32_t LoadLe32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline uint64_t LoadLe64(const uint8_t* bytes) {
    return static_cast<uint64_t>(LoadLe32(bytes)) |
           (static_cast<uint64_t>(LoadLe32(bytes + 4)) << 32);
}

inline void StoreLe16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreLe32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace sonalto
