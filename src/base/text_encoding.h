#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sonalto {

// One step of UTF-8 decoding: a well-formed sequence gives its code point; an ill-formed one
// gives valid = false and the length of its maximal subpart (at least 1 byte), which a
// converter replaces by one U+FFFD, the way the Unicode standard recommends.
struct Utf8Step {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Step DecodeUtf8(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogates).
void AppendUtf8(std::string& out, char32_t codePoint);

// Well-formed UTF-8 with every ill-formed part replaced by U+FFFD.
std::string NormaliseUtf8(std::string_view text);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 controls of the same value, as Windows does.
std::string Windows1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252, one byte per character; ill-formed parts and characters that have no
// Windows-1252 form become "?".
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace sonalto
