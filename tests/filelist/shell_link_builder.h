#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonalto::test {

// Builds shell link (".lnk") bytes in the published binary layout, for the parts the resolver
// reads.
struct ShellLinkFields {
    std::string localBasePath = {};  // link info, ANSI; empty: no local path
    std::string commonSuffix = {};
    bool wideLinkInfo = false;      // the local path also as UTF-16 (link info header 0x24)
    bool networkOnly = false;       // link info names a network share only
    std::string relativePath = {};  // string data; empty: none
    std::string name = {};          // string data description; empty: none
    bool wideStrings = true;        // string data in UTF-16
    bool withIdList = true;
};

namespace link_bytes {

inline void U16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
inline void U32(std::vector<uint8_t>& out, uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}
inline void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}
// UTF-8 to UTF-16LE code units, enough for the test texts (BMP and surrogate pairs).
inline std::vector<uint16_t> Utf16(const std::string& text) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        size_t extra = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        }
        for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        i += 1 + extra;
        if (cp >= 0x10000) {
            units.push_back(0xD800 + ((cp - 0x10000) >> 10));
            units.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units.push_back(cp);
        }
    }
    return units;
}
inline void CountedString(std::vector<uint8_t>& out, const std::string& text, bool wide) {
    if (wide) {
        const std::vector<uint16_t> units = Utf16(text);
        U16(out, units.size());
        for (uint16_t u : units) U16(out, u);
    } else {
        U16(out, text.size());
        out.insert(out.end(), text.begin(), text.end());
    }
}

}  // namespace link_bytes

inline std::vector<uint8_t> BuildShellLink(const ShellLinkFields& fields) {
    using namespace link_bytes;
    const bool hasLinkInfo = !fields.localBasePath.empty() || fields.networkOnly;
    uint32_t flags = 0;
    if (fields.withIdList) flags |= 0x01;
    if (hasLinkInfo) flags |= 0x02;
    if (!fields.name.empty()) flags |= 0x04;
    if (!fields.relativePath.empty()) flags |= 0x08;
    if (fields.wideStrings) flags |= 0x80;

    std::vector<uint8_t> out;
    U32(out, 0x4C);
    const uint8_t clsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    out.insert(out.end(), clsid, clsid + 16);
    U32(out, flags);
    U32(out, 0x20);                // file attributes: archive
    out.insert(out.end(), 24, 0);  // three file times
    U32(out, 1234);                // target size
    U32(out, 0);                   // icon index
    U32(out, 1);                   // show normal
    out.insert(out.end(), 12, 0);  // hot key and reserved

    if (fields.withIdList) {
        // One opaque item and the terminating zero size.
        const std::vector<uint8_t> items = {6, 0, 0x1F, 0x50, 0xAB, 0xCD, 0, 0};
        U16(out, items.size());
        out.insert(out.end(), items.begin(), items.end());
    }

    if (hasLinkInfo) {
        const uint32_t headerSize = fields.wideLinkInfo ? 0x24 : 0x1C;
        std::vector<uint8_t> info(headerSize, 0);
        PutU32(info, 4, headerSize);
        if (fields.networkOnly) {
            PutU32(info, 8, 0x02);
            PutU32(info, 20, info.size());
            U32(info, 0x14);  // a minimal network link record: size, flags, offsets
            info.insert(info.end(), 16, 0);
            PutU32(info, 24, info.size());
            info.push_back(0);
        } else {
            PutU32(info, 8, 0x01);
            PutU32(info, 12, info.size());  // volume record: size, type, serial, label offset
            U32(info, 0x11);
            U32(info, 3);
            U32(info, 0x1234);
            U32(info, 0x10);
            info.push_back(0);
            // With a UTF-16 copy, the ANSI copy holds '?' for what the code page lacks, as on
            // the system that wrote the link.
            auto ansi = [&](std::string text) {
                if (fields.wideLinkInfo) {
                    for (char& c : text) {
                        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
                    }
                }
                info.insert(info.end(), text.begin(), text.end());
                info.push_back(0);
            };
            PutU32(info, 16, info.size());
            ansi(fields.localBasePath);
            PutU32(info, 24, info.size());
            ansi(fields.commonSuffix);
            if (fields.wideLinkInfo) {
                PutU32(info, 28, info.size());
                for (uint16_t u : Utf16(fields.localBasePath)) U16(info, u);
                U16(info, 0);
                PutU32(info, 32, info.size());
                for (uint16_t u : Utf16(fields.commonSuffix)) U16(info, u);
                U16(info, 0);
            }
        }
        PutU32(info, 0, info.size());
        out.insert(out.end(), info.begin(), info.end());
    }

    if (!fields.name.empty()) CountedString(out, fields.name, fields.wideStrings);
    if (!fields.relativePath.empty()) CountedString(out, fields.relativePath, fields.wideStrings);
    U32(out, 0);  // terminal extra data block
    return out;
}

}  // namespace sonalto::test
