#include "tags/id3v2_padding.h"

namespace sonalto {
namespace {

constexpr std::size_t kHeaderBytes = 10;
constexpr std::size_t kFrameHeaderBytes = 10;

uint32_t SyncsafeAt(const std::vector<uint8_t>& bytes, std::size_t at) {
    return (uint32_t{bytes[at]} << 21) | (uint32_t{bytes[at + 1]} << 14) |
           (uint32_t{bytes[at + 2]} << 7) | uint32_t{bytes[at + 3]};
}

uint32_t BigEndianAt(const std::vector<uint8_t>& bytes, std::size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
           (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
}

// Where the frames of `tag` end: at its padding (a zero byte where a frame's name would
// begin) or at its end. Nothing for a frame that runs past the tag.
std::optional<std::size_t> FramesEnd(const std::vector<uint8_t>& tag, bool version4) {
    std::size_t at = kHeaderBytes;
    while (at + kFrameHeaderBytes <= tag.size() && tag[at] != 0) {
        const std::size_t body = version4 ? SyncsafeAt(tag, at + 4) : BigEndianAt(tag, at + 4);
        if (body > tag.size() - at - kFrameHeaderBytes) return std::nullopt;
        at += kFrameHeaderBytes + body;
    }
    return at;
}

}  // namespace

std::optional<std::vector<uint8_t>> Id3v2OfSize(const std::vector<uint8_t>& tag, std::size_t size) {
    constexpr uint32_t kSizeLimit = 1U << 28;
    if (tag.size() < kHeaderBytes || tag[0] != 'I' || tag[1] != 'D' || tag[2] != '3') {
        return std::nullopt;
    }
    const bool version4 = tag[3] == 4;
    // Unsynchronisation, an extended header or a footer would change where the frames are.
    constexpr uint8_t kLayoutFlags = 0x80 | 0x40 | 0x10;
    if ((tag[3] != 3 && !version4) || (tag[5] & kLayoutFlags) != 0) return std::nullopt;
    if (size < kHeaderBytes || size - kHeaderBytes >= kSizeLimit) return std::nullopt;
    const std::optional<std::size_t> end = FramesEnd(tag, version4);
    if (!end || *end > size) return std::nullopt;

    std::vector<uint8_t> sized(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(*end));
    sized.resize(size, 0);
    const auto body = static_cast<uint32_t>(size - kHeaderBytes);
    sized[6] = static_cast<uint8_t>((body >> 21) & 0x7F);
    sized[7] = static_cast<uint8_t>((body >> 14) & 0x7F);
    sized[8] = static_cast<uint8_t>((body >> 7) & 0x7F);
    sized[9] = static_cast<uint8_t>(body & 0x7F);
    return sized;
}

}  // namespace sonalto
