#include "audio/target_tags.h"

#include <type_traits>

#include "base/path_text.h"

namespace sonalto {
namespace {

// The TagInfo title field holds 31 bytes and its terminator.
constexpr std::size_t kTitleBytes = 31;
// ".ogg", ".mp3", ".wav": the extension the title drops.
constexpr int kExtensionCharacters = 4;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The fixed tag with the title it gives this source. The title fits the record's field, so the
// copy keeps it whole.
TagInfo TitledFixedTag(const TagInfo& fixedTag, const std::string& sourcePath) {
    TagInfo tag = fixedTag;
    SetFieldText(tag.title, FixedTagTitle(fixedTag, sourcePath));
    return tag;
}

}  // namespace

std::string FixedTagTitle(const TagInfo& fixedTag, const std::string& sourcePath) {
    if (fixedTag.useFileNameAsTitle == 0) return CutUtf8(FieldText(fixedTag.title), kTitleBytes);

    std::string name = FileNameOf(sourcePath);
    // Drop the last four characters, counting a multi-byte UTF-8 sequence as one.
    std::size_t end = name.size();
    for (int dropped = 0; dropped < kExtensionCharacters && end > 0; ++dropped) {
        --end;
        while (end > 0 && IsUtf8Continuation(name[end])) --end;
    }
    name.resize(end);
    return CutUtf8(name, kTitleBytes);
}

std::optional<TagTexts> OggTargetComments(int32_t option, const TagInfo& fixedTag,
                                          const std::string& sourcePath,
                                          const SourceTags& sourceTags) {
    if (option == TAG_FIXED) return TagTextsOf(TitledFixedTag(fixedTag, sourcePath));
    if (option != TAG_FROM_SOURCE) return std::nullopt;

    return std::visit(
        [](const auto& tags) -> std::optional<TagTexts> {
            using Kind = std::decay_t<decltype(tags)>;
            if constexpr (std::is_same_v<Kind, Id3v1Block>) {
                return ParseId3v1(tags);
            } else if constexpr (std::is_same_v<Kind, TagTexts>) {
                return tags;
            } else {
                return std::nullopt;
            }
        },
        sourceTags);
}

std::optional<Id3v1Block> Mp3TargetTag(int32_t option, const TagInfo& fixedTag,
                                       const std::string& sourcePath,
                                       const SourceTags& sourceTags) {
    if (option == TAG_FIXED) return BuildId3v1(TitledFixedTag(fixedTag, sourcePath));
    if (option != TAG_FROM_SOURCE) return std::nullopt;

    return std::visit(
        [](const auto& tags) -> std::optional<Id3v1Block> {
            using Kind = std::decay_t<decltype(tags)>;
            if constexpr (std::is_same_v<Kind, Id3v1Block>) {
                return tags;
            } else if constexpr (std::is_same_v<Kind, TagTexts>) {
                return BuildId3v1(tags);
            } else {
                return std::nullopt;
            }
        },
        sourceTags);
}

}  // namespace sonalto
