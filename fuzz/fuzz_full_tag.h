#pragma once

#include "fuzz_checks.h"
#include "tags/full_tag.h"
#include "tags/id3v2.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto::fuzz {

// Every name, value and picture text of a tag read from outside input must be valid UTF-8, and
// the tag must go into each target's form: an ID3v2 tag of either version that reads back, and
// Vorbis comments that read back with the same pictures.
inline void RequireUsableTag(const FullTag& tag) {
    for (const auto& [name, values] : tag.fields) {
        RequireValidUtf8(name);
        for (const std::string& value : values) {
            if (value.empty()) __builtin_trap();
            RequireValidUtf8(value);
        }
    }
    for (const TagPicture& picture : tag.pictures) {
        RequireValidUtf8(picture.mimeType);
        RequireValidUtf8(picture.description);
    }
    for (const int version : {kId3v2Version3, kId3v2Version4}) {
        const std::vector<uint8_t> built = BuildId3v2(tag, version);
        if (!built.empty() && !ParseId3v2(built)) __builtin_trap();
    }
    if (FullTagOfComments(CommentsOfFullTag(tag)).pictures.size() != tag.pictures.size()) {
        __builtin_trap();
    }
}

}  // namespace sonalto::fuzz
