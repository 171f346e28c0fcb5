/*
 * Checks a string byte by byte for the fuzz targets and traps on the first fault, so that the
 * fuzzer records the input as a crash.
 */
#pragma once

#include <cstdint>
#include <string>

namespace sonalto::fuzz {

// Traps unless `text` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut short.
inline void RequireValidUtf8(const std::string& text) {
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned lead = b[i];
        std::size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            cp = lead & 0x07;
        } else {
            // Reached by 0x80 to 0xC1 and by 0xF5 and above, none of which can begin a valid
            // sequence.
            __builtin_trap();
        }
        // Must precede the loop, which reads `length` bytes from i.
        if (n - i < length) __builtin_trap();
        for (std::size_t k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) __builtin_trap();
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // The lead byte alone does not rule out overlong forms: E0 80 AF decodes to 0x2F, below
        // the 0x800 that three bytes require, and traps here.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) __builtin_trap();
        i += length;
    }
}

}  // namespace sonalto::fuzz
