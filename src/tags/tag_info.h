#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sonalto {

// The fixed 152-byte tag record. Its byte image is a storage format (the settings store keeps
// it byte for byte), so the layout below never changes. Texts are UTF-8, zero-terminated,
// at most their field size less one byte, never cut inside a UTF-8 sequence.
struct TagInfo {
    int32_t useFileNameAsTitle = 1;  // offset 0: take the title from the source's file name
    std::array<char, 32> title{};    // offset 4
    std::array<char, 32> artist{};   // offset 36
    std::array<char, 32> album{};    // offset 68
    std::array<char, 8> year{};      // offset 100
    int32_t genre = 255;             // offset 108: 0..147, 255 = no genre
    std::array<char, 32> comment{};  // offset 112
    int32_t hasTrack = 0;            // offset 144
    int32_t track = 0;               // offset 148
};

inline constexpr std::size_t kTagInfoSize = 152;
using TagInfoBytes = std::array<uint8_t, kTagInfoSize>;

// Little-endian byte image of the record, and back. FromBytes refuses any size but 152.
TagInfoBytes TagInfoToBytes(const TagInfo& tag);
std::optional<TagInfo> TagInfoFromBytes(std::span<const uint8_t> bytes);

// Reads a zero-terminated text field.
template <std::size_t N>
std::string FieldText(const std::array<char, N>& field) {
    std::size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string(field.data(), length);
}

// Cuts `text` to at most `maxBytes` bytes without splitting a UTF-8 sequence.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);

// Stores `text` into a field, cut to the field size less one byte at a UTF-8 boundary.
template <std::size_t N>
void SetFieldText(std::array<char, N>& field, const std::string& text) {
    field.fill('\0');
    const std::string cut = CutUtf8(text, N - 1);
    for (std::size_t i = 0; i < cut.size(); ++i) field[i] = cut[i];
}

}  // namespace sonalto
