/*
 * Copies the tag record to and from its byte image one field at a time, at fixed offsets, so the
 * image depends on neither struct padding nor the machine's byte order. The offsets in
 * TagInfoToBytes and TagInfoFromBytes must stay equal pair by pair. CutUtf8 is what SetFieldText
 * uses to fit a text into a field.
 */
#include "tags/tag_info.h"

#include <cstring>

namespace sonalto {
namespace {

void PutInt32(TagInfoBytes& out, std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // Lowest byte first: 255 becomes FF 00 00 00.
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetInt32(std::span<const uint8_t> in, std::size_t offset) {
    uint32_t bits = 0;
    // Widened to unsigned first, so that a high byte of 0x80 or more can be shifted by 24 without
    // signed overflow.
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[offset + i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

template <std::size_t N>
void PutText(TagInfoBytes& out, std::size_t offset, const std::array<char, N>& field) {
    std::memcpy(out.data() + offset, field.data(), N);
}

template <std::size_t N>
void GetText(std::span<const uint8_t> in, std::size_t offset, std::array<char, N>& field) {
    std::memcpy(field.data(), in.data() + offset, N);
}

}  // namespace

TagInfoBytes TagInfoToBytes(const TagInfo& tag) {
    TagInfoBytes out{};
    PutInt32(out, 0, tag.useFileNameAsTitle);
    PutText(out, 4, tag.title);
    PutText(out, 36, tag.artist);
    PutText(out, 68, tag.album);
    PutText(out, 100, tag.year);
    PutInt32(out, 108, tag.genre);
    PutText(out, 112, tag.comment);
    PutInt32(out, 144, tag.hasTrack);
    PutInt32(out, 148, tag.track);
    return out;
}

std::optional<TagInfo> TagInfoFromBytes(std::span<const uint8_t> in) {
    // This check keeps the fixed offsets below in range; the last field ends at 148 + 4 = 152.
    if (in.size() != kTagInfoSize) return std::nullopt;
    TagInfo tag;
    tag.useFileNameAsTitle = GetInt32(in, 0);
    GetText(in, 4, tag.title);
    GetText(in, 36, tag.artist);
    GetText(in, 68, tag.album);
    GetText(in, 100, tag.year);
    tag.genre = GetInt32(in, 108);
    GetText(in, 112, tag.comment);
    tag.hasTrack = GetInt32(in, 144);
    tag.track = GetInt32(in, 148);
    return tag;
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte dropped. Cutting "aé" (61 C3 A9) to 2 bytes finds A9 there,
    // steps back to C3 and keeps "a".
    std::size_t end = maxBytes;
    // Step back over continuation bytes so the cut lands on the start of a sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace sonalto
