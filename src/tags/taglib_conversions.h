#pragma once

#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_encoding.h"

namespace sonalto {

// TagLib keeps texts as UTF-16; a lone surrogate of a broken tag must not reach a target.
inline std::string Utf8Of(const TagLib::String& text) {
    return NormaliseUtf8(text.to8Bit(true));
}

inline TagLib::String TagLibText(const std::string& utf8) {
    return TagLib::String(utf8, TagLib::String::UTF8);
}

inline TagLib::ByteVector ByteVectorOf(std::span<const uint8_t> bytes) {
    return TagLib::ByteVector(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<unsigned int>(bytes.size()));
}

inline TagLib::ByteVector ByteVectorOf(std::string_view text) {
    return TagLib::ByteVector(text.data(), static_cast<unsigned int>(text.size()));
}

inline std::vector<uint8_t> BytesOf(const TagLib::ByteVector& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace sonalto
