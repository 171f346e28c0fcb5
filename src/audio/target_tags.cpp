#include "audio/target_tags.h"

#include <limits>
#include <type_traits>

#include "audio/genres.h"

namespace sonalto {
namespace {

// The TagInfo title field holds 31 bytes and its terminator.
constexpr std::size_t kTitleBytes = 31;
// ".ogg", ".mp3", ".wav": the extension the title drops.
constexpr int kExtensionCharacters = 4;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The genre number as its name and the track number as its decimal text; "0" adds no track
// comment.
OggTagTexts TextsOf(std::string title, std::string artist, std::string album, std::string year,
                    std::string comment, int32_t genre, int32_t hasTrack, int32_t track) {
    OggTagTexts texts;
    texts.title = std::move(title);
    texts.artist = std::move(artist);
    texts.album = std::move(album);
    texts.date = std::move(year);
    texts.genre = GenreName(genre);
    texts.comment = std::move(comment);
    texts.track = hasTrack != 0 ? std::to_string(track) : "0";
    return texts;
}

}  // namespace

std::string FixedTagTitle(const TagInfo& fixedTag, const std::string& sourcePath) {
    if (fixedTag.useFileNameAsTitle == 0) return CutUtf8(FieldText(fixedTag.title), kTitleBytes);

    const std::size_t slash = sourcePath.rfind('/');
    std::string name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    // Drop the last four characters, counting a multi-byte UTF-8 sequence as one.
    std::size_t end = name.size();
    for (int dropped = 0; dropped < kExtensionCharacters && end > 0; ++dropped) {
        --end;
        while (end > 0 && IsUtf8Continuation(name[end])) --end;
    }
    name.resize(end);
    return CutUtf8(name, kTitleBytes);
}

int32_t LeadingTrackNumber(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    int64_t number = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        number = number * 10 + (text[pos] - '0');
        if (number > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(number);
}

std::optional<OggTagTexts> OggTargetComments(int32_t option, const TagInfo& fixedTag,
                                             const std::string& sourcePath,
                                             const SourceTags& sourceTags) {
    if (option == kTagOptionFixed) {
        return TextsOf(FixedTagTitle(fixedTag, sourcePath), FieldText(fixedTag.artist),
                       FieldText(fixedTag.album), FieldText(fixedTag.year),
                       FieldText(fixedTag.comment), fixedTag.genre, fixedTag.hasTrack,
                       fixedTag.track);
    }
    if (option != kTagOptionSource) return std::nullopt;

    return std::visit(
        [](const auto& tags) -> std::optional<OggTagTexts> {
            using Kind = std::decay_t<decltype(tags)>;
            if constexpr (std::is_same_v<Kind, Id3v1Block>) {
                // The block's texts go over whole: in UTF-8 they may not fit the record.
                Id3v1Fields f = ReadId3v1(tags);
                return TextsOf(std::move(f.title), std::move(f.artist), std::move(f.album),
                               std::move(f.year), std::move(f.comment), f.genre, f.hasTrack,
                               f.track);
            } else if constexpr (std::is_same_v<Kind, OggTagTexts>) {
                return tags;
            } else {
                return std::nullopt;
            }
        },
        sourceTags);
}

std::optional<Id3v1Block> Mp3TargetTag(int32_t option, const TagInfo& fixedTag,
                                       const std::string& sourcePath,
                                       const OggTagTexts& sourceTexts) {
    if (option == kTagOptionFixed) {
        return BuildId3v1(FixedTagTitle(fixedTag, sourcePath), FieldText(fixedTag.artist),
                          FieldText(fixedTag.album), FieldText(fixedTag.year),
                          FieldText(fixedTag.comment), fixedTag.genre, fixedTag.hasTrack,
                          fixedTag.track);
    }
    if (option != kTagOptionSource) return std::nullopt;

    const int32_t track = LeadingTrackNumber(sourceTexts.track);
    return BuildId3v1(sourceTexts.title, sourceTexts.artist, sourceTexts.album, sourceTexts.date,
                      sourceTexts.comment, GenreNumber(sourceTexts.genre), track > 0 ? 1 : 0,
                      track);
}

}  // namespace sonalto
