#include "codecs/decoders/container_ends.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/owned_file.h"

namespace sonalto {

namespace {

// The chunks that precede COMM or the data chunk are short; a header is looked for in this many
// first bytes.
constexpr std::size_t kHeaderBytes = 1 << 16;
// The last page of an Ogg stream is at most 65,307 bytes long.
constexpr std::size_t kLastPageBytes = 65307 + 27;

std::vector<uint8_t> ReadRange(const std::string& path, long long from, std::size_t count) {
    std::vector<uint8_t> bytes;
    OwnedFile file(std::fopen(path.c_str(), "rb"));
    if (!file || ::fseeko(file.get(), from, SEEK_SET) != 0) return bytes;
    bytes.resize(count);
    bytes.resize(std::fread(bytes.data(), 1, count, file.get()));
    return bytes;
}

uint32_t BigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           bytes[3];
}

uint64_t LittleEndian64(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// The tail the Wave64 chunk GUIDs share after their four letters.
constexpr std::array<uint8_t, 12> kWave64GuidTail = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1,
                                                     0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};

bool IsWave64Chunk(const uint8_t* guid, const char* name) {
    return std::memcmp(guid, name, 4) == 0 &&
           std::memcmp(guid + 4, kWave64GuidTail.data(), kWave64GuidTail.size()) == 0;
}

}  // namespace

std::optional<uint64_t> AiffStatedFrames(const std::string& path) {
    const std::vector<uint8_t> head = ReadRange(path, 0, kHeaderBytes);
    if (head.size() < 12 || std::memcmp(head.data(), "FORM", 4) != 0 ||
        (std::memcmp(head.data() + 8, "AIFF", 4) != 0 &&
         std::memcmp(head.data() + 8, "AIFC", 4) != 0)) {
        return std::nullopt;
    }
    std::size_t at = 12;
    while (head.size() - at >= 8) {
        const uint32_t size = BigEndian32(head.data() + at + 4);
        if (std::memcmp(head.data() + at, "COMM", 4) == 0) {
            if (size < 6 || head.size() - at - 8 < 6) return std::nullopt;
            return BigEndian32(head.data() + at + 8 + 2);
        }
        const uint64_t next = at + 8 + uint64_t{size} + (size & 1);
        if (next > head.size()) break;
        at = static_cast<std::size_t>(next);
    }
    return std::nullopt;
}

std::optional<uint64_t> Wave64StatedFrames(const std::string& path) {
    const std::vector<uint8_t> head = ReadRange(path, 0, kHeaderBytes);
    constexpr std::size_t kChunkHeader = 24;  // GUID and 64-bit size, the size counting both
    if (head.size() < 40 || std::memcmp(head.data(), "riff", 4) != 0) return std::nullopt;
    std::size_t at = 40;
    uint32_t blockAlign = 0;
    while (head.size() - at >= kChunkHeader) {
        const uint64_t size = LittleEndian64(head.data() + at + 16);
        if (size < kChunkHeader) return std::nullopt;
        if (IsWave64Chunk(head.data() + at, "fmt ") && head.size() - at >= kChunkHeader + 14) {
            const uint8_t* format = head.data() + at + kChunkHeader;
            blockAlign = format[12] | (format[13] << 8);
        } else if (IsWave64Chunk(head.data() + at, "data")) {
            if (blockAlign == 0) return std::nullopt;
            return (size - kChunkHeader) / blockAlign;
        }
        const uint64_t next = at + ((size + 7) & ~uint64_t{7});  // chunks start 8-aligned
        if (next > head.size()) break;
        at = static_cast<std::size_t>(next);
    }
    return std::nullopt;
}

bool OggStreamComplete(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_size < 27) return true;
    const auto size = static_cast<long long>(info.st_size);
    const long long from = size > static_cast<long long>(kLastPageBytes)
                               ? size - static_cast<long long>(kLastPageBytes)
                               : 0;
    const std::vector<uint8_t> tail = ReadRange(path, from, static_cast<std::size_t>(size - from));
    constexpr uint8_t kEndOfStream = 0x04;
    // The last page that begins in the tail: cut by the end of the file (its lacing values
    // promise more than follows), or whole and marking the end of the stream or not.
    for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (std::memcmp(tail.data() + at, "OggS", 4) != 0 || tail[at + 4] != 0) continue;
        const std::size_t segments = tail[at + 26];
        if (tail.size() - at < 27 + segments) return false;
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) length += tail[at + 27 + i];
        if (length > tail.size() - at) return false;
        return (tail[at + 5] & kEndOfStream) != 0;
    }
    return true;
}

}  // namespace sonalto
