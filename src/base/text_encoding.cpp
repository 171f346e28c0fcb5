/*
 * Converts text between UTF-8 and Windows-1252 and replaces the ill-formed parts of UTF-8.
 * DecodeUtf8 does all the reading of UTF-8 and AppendUtf8 encodes single code points. The
 * converters advance by the length of each step, valid or not; it is at least 1, so their loops
 * end. One table serves both directions: indexed by byte on the way to UTF-8, searched by code
 * point on the way back.
 */
#include "base/text_encoding.h"

#include <array>

namespace sonalto {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80..0x9F in Windows-1252; the rest of the code page equals
// Latin-1. The undefined bytes keep their own value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// Gives the byte for a code point, or -1 when there is none. U+20AC is entry 0 of the table and
// becomes 0x80, while U+0080 is not in the table and gives -1.
int Windows1252Byte(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) return static_cast<int>(0x80 + i);
    }
    return -1;
}

}  // namespace

// The caller must pass a position inside the text, because the lead byte is read without a check.
Utf8Step DecodeUtf8(std::string_view text, std::size_t pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t extra = 0;
    char32_t codePoint = 0;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the invalid
    // case with the stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {0, 1, false};
    }

    for (std::size_t k = 1; k <= extra; ++k) {
        const bool fits = pos + k < text.size() &&
                          (k == 1 ? IsContinuation(byteAt(pos + k), secondLow, secondHigh)
                                  : IsContinuation(byteAt(pos + k)));
        // The k bytes before the misfit are the ill-formed part, and the misfit itself is decoded
        // afresh in the next step. In E2 82 41 the third byte fails at k = 2, so the 0x41 survives
        // as "A".
        if (!fits) return {0, k, false};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byteAt(pos + k) & 0x3F);
    }
    return {codePoint, extra + 1, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string NormaliseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = DecodeUtf8(text, pos);
        if (step.valid) {
            // A well-formed sequence is copied byte for byte, so text that is already valid comes
            // out unchanged.
            out.append(text.substr(pos, step.length));
        } else {
            AppendUtf8(out, kReplacement);
        }
        pos += step.length;
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    // An estimate, not a limit: most bytes need one or two, but 0x80 becomes the three bytes E2 82
    // AC.
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t codePoint =
            (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : byte;
        AppendUtf8(out, codePoint);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = DecodeUtf8(text, pos);
        const int byte = step.valid ? Windows1252Byte(step.codePoint) : -1;
        // An ill-formed part gives a single "?" however many bytes it spans, as does a character
        // without a byte.
        out += byte < 0 ? '?' : static_cast<char>(byte);
        pos += step.length;
    }
    return out;
}

}  // namespace sonalto
