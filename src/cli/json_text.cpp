/*
 * Turns arbitrary bytes into JSON text. JsonQuoted walks its input once, copying well-formed UTF-8
 * and escaping what JSON cannot hold, while JsonPathMember builds on it and adds a base64 copy
 * when ValidUtf8 refuses the path. Both rest on Utf8SequenceLength, so a path that gets a
 * replacement character also gets its exact bytes.
 */
#include "cli/json_text.h"

#include <cstdint>
#include <cstdio>

namespace sonalto::cli {
namespace {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    std::size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, so the two-byte range opens at 0xC2. An ASCII
    // byte falls through to the last branch and gives 0, which is why both callers deal with bytes
    // below 0x80 first.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // This has to come before the continuation bytes are read: a sequence cut off by the end of
    // the text is refused here.
    if (at + length > text.size()) return 0;
    // Only the second byte can have a narrowed range: E0 9F 80 is refused because 9F is below A0.
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

void AppendUnicodeEscape(std::string& out, unsigned value) {
    // Room for the backslash, the u, four digits and the final NUL, so `value` must not exceed
    // 0xFFFF.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", value);
    out += escape;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        // The single byte 0x61 gives the group 0x610000, whose first two digits are 24 and 16;
        // padding stands for the two bytes that are not there: YQ==.
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 16;
        if (at + 1 < bytes.size())
            group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
        if (at + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[at + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += at + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += at + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

}  // namespace

std::string JsonPathMember(std::string_view name, std::string_view path) {
    // `name` goes in as it is, so it must hold nothing that JSON needs escaped.
    std::string member = "\"" + std::string(name) + "\": " + JsonQuoted(path);
    if (!ValidUtf8(path)) {
        member += ", \"" + std::string(name) + "Base64\": \"" + Base64(path) + "\"";
    }
    return member;
}

std::string JsonQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<uint8_t>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, at);
            if (length == 0) {
                AppendUnicodeEscape(out, 0xFFFDu);
                // Stepping over one byte only keeps a good character behind a broken sequence: E2
                // 82 41 gives two replacement characters and then A.
                ++at;
            } else {
                out.append(text.substr(at, length));
                at += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    AppendUnicodeEscape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++at;
    }
    out += '"';
    return out;
}

}  // namespace sonalto::cli
