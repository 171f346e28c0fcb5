#include "tags/target_tags.h"

#include <type_traits>

#include "base/path_text.h"

namespace sonalto {
namespace {

// The seven texts of the fixed tag with the title it gives this source, whole: Vorbis comments
// and ID3v2 frames have no length limit, so only an ID3v1 block cuts it.
TagTexts TitledFixedTexts(const TagInfo& fixedTag, const std::string& sourcePath) {
    TagTexts texts = TagTextsOf(fixedTag);
    texts.title = FixedTagTitle(fixedTag, sourcePath);
    return texts;
}

// An MP3 file's tags as one: the ID3v2 tag, with each of the seven texts it lacks from the
// ID3v1 block; nothing when the file has neither.
std::optional<FullTag> MergedMp3Tag(const Mp3SourceTags& tags) {
    if (!tags.id3v1 && !tags.id3v2) return std::nullopt;
    FullTag merged = tags.id3v2.value_or(FullTag{});
    if (tags.id3v1) {
        FullTag block = FullTagOfTexts(ParseId3v1(*tags.id3v1));
        for (auto& [name, values] : block.fields) {
            // A track total comes only with the track number it belongs to.
            if (name == "TRACKTOTAL" && merged.fields.count("TRACKNUMBER") != 0) continue;
            merged.fields.try_emplace(name, std::move(values));
        }
    }
    return merged;
}

// The texts an ID3v1 block takes from a tag: of each field its last value, as a block built
// from an OGG file's comments always took the last comment of a key.
TagTexts Id3v1Texts(const FullTag& tag) {
    const auto last = [&tag](const char* name) {
        const std::vector<std::string>& values = tag.Values(name);
        return values.empty() ? std::string() : values.back();
    };
    return TagTexts{last("TITLE"), last("ARTIST"),  last("ALBUM"),      last("DATE"),
                    last("GENRE"), last("COMMENT"), last("TRACKNUMBER")};
}

}  // namespace

std::optional<FullTag> CarriedTag(const SourceTags& sourceTags) {
    return std::visit(
        [](const auto& tags) -> std::optional<FullTag> {
            using Kind = std::decay_t<decltype(tags)>;
            if constexpr (std::is_same_v<Kind, Mp3SourceTags>) {
                return MergedMp3Tag(tags);
            } else if constexpr (std::is_same_v<Kind, VorbisComments>) {
                return FullTagOfComments(tags);
            } else if constexpr (std::is_same_v<Kind, FullTag>) {
                return tags;
            } else {
                return std::nullopt;
            }
        },
        sourceTags);
}

std::string FixedTagTitle(const TagInfo& fixedTag, const std::string& sourcePath) {
    if (fixedTag.useFileNameAsTitle == 0) return FieldText(fixedTag.title);
    return StemOf(sourcePath);
}

std::optional<VorbisComments> OggTargetComments(int32_t option, const TagInfo& fixedTag,
                                                const std::string& sourcePath,
                                                const SourceTags& sourceTags) {
    if (option == TAG_FIXED) {
        return CommentsOfFullTag(FullTagOfTexts(TitledFixedTexts(fixedTag, sourcePath)));
    }
    if (option != TAG_FROM_SOURCE) return std::nullopt;
    // OGG to OGG keeps every comment, whatever its key.
    if (const auto* comments = std::get_if<VorbisComments>(&sourceTags)) return *comments;
    const std::optional<FullTag> carried = CarriedTag(sourceTags);
    if (!carried) return std::nullopt;
    return CommentsOfFullTag(*carried);
}

std::optional<Id3v1Block> Mp3TargetTag(int32_t option, const TagInfo& fixedTag,
                                       const std::string& sourcePath,
                                       const SourceTags& sourceTags) {
    if (option == TAG_FIXED) return BuildId3v1(fixedTag, FixedTagTitle(fixedTag, sourcePath));
    if (option != TAG_FROM_SOURCE) return std::nullopt;
    if (const auto* mp3 = std::get_if<Mp3SourceTags>(&sourceTags); mp3 && mp3->id3v1) {
        return mp3->id3v1;
    }
    const std::optional<FullTag> carried = CarriedTag(sourceTags);
    if (!carried) return std::nullopt;
    return BuildId3v1(Id3v1Texts(*carried));
}

std::optional<FullTag> Mp3TargetFullTag(int32_t option, const TagInfo& fixedTag,
                                        const std::string& sourcePath,
                                        const SourceTags& sourceTags) {
    if (option == TAG_FIXED) {
        return FullTagOfTexts(TitledFixedTexts(fixedTag, sourcePath));
    }
    if (option != TAG_FROM_SOURCE) return std::nullopt;
    return CarriedTag(sourceTags);
}

}  // namespace sonalto
