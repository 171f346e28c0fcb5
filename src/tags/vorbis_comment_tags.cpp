#include "tags/vorbis_comment_tags.h"

#include <taglib/flacpicture.h>

#include <array>
#include <utility>

#include "base/ascii_case.h"
#include "tags/taglib_conversions.h"

namespace sonalto {
namespace {

constexpr std::string_view kPictureKey = "METADATA_BLOCK_PICTURE=";

}  // namespace

TagTexts TagTextsOfComments(const VorbisComments& comments) {
    TagTexts texts;
    const std::array<std::pair<std::string_view, std::string*>, 7> keys = {{
        {"TITLE=", &texts.title},
        {"ARTIST=", &texts.artist},
        {"ALBUM=", &texts.album},
        {"DATE=", &texts.year},
        {"GENRE=", &texts.genre},
        {"COMMENT=", &texts.comment},
        {"TRACKNUMBER=", &texts.track},
    }};
    // A later comment with the same key wins, whatever the case of either key.
    for (const std::string& entry : comments) {
        for (const auto& [prefix, text] : keys) {
            if (StartsWithIgnoringAsciiCase(entry, prefix)) {
                text->assign(entry, prefix.size());
                break;
            }
        }
    }
    return texts;
}

FullTag FullTagOfComments(const VorbisComments& comments) {
    FullTag tag;
    tag.texts = TagTextsOfComments(comments);
    for (const std::string& entry : comments) {
        if (StartsWithIgnoringAsciiCase(entry, "ALBUMARTIST=")) {
            tag.albumArtist = entry.substr(12);
        } else if (StartsWithIgnoringAsciiCase(entry, "DISCNUMBER=")) {
            tag.disc = entry.substr(11);
        } else if (StartsWithIgnoringAsciiCase(entry, kPictureKey)) {
            if (tag.cover && tag.cover->type == TagPicture::kFrontCover) continue;
            auto picture =
                PictureOfCommentValue(std::string_view(entry).substr(kPictureKey.size()));
            if (picture && (!tag.cover || picture->type == TagPicture::kFrontCover)) {
                tag.cover = std::move(picture);
            }
        }
    }
    return tag;
}

VorbisComments CommentsOfFullTag(const FullTag& tag) {
    VorbisComments comments;
    auto add = [&comments](std::string_view key, const std::string& value) {
        if (!value.empty()) comments.push_back(std::string(key) + "=" + value);
    };
    const TagTexts& texts = tag.texts;
    add("TITLE", texts.title);
    add("ARTIST", texts.artist);
    add("ALBUM", texts.album);
    add("DATE", texts.year);
    add("GENRE", texts.genre);
    add("COMMENT", texts.comment);
    if (LeadingTrackNumber(texts.track) > 0) add("TRACKNUMBER", texts.track);
    add("ALBUMARTIST", tag.albumArtist);
    add("DISCNUMBER", tag.disc);
    if (tag.cover && !tag.cover->data.empty()) {
        comments.push_back(std::string(kPictureKey) + PictureCommentValue(*tag.cover));
    }
    return comments;
}

std::string PictureCommentValue(const TagPicture& picture) {
    TagLib::FLAC::Picture block;
    block.setType(static_cast<TagLib::FLAC::Picture::Type>(picture.DefinedType()));
    block.setMimeType(TagLibText(picture.mimeType));
    block.setDescription(TagLibText(picture.description));
    block.setData(ByteVectorOf(picture.data));
    const TagLib::ByteVector base64 = block.render().toBase64();
    return std::string(base64.data(), base64.size());
}

std::optional<TagPicture> PictureOfCommentValue(std::string_view value) {
    const TagLib::ByteVector raw = TagLib::ByteVector::fromBase64(ByteVectorOf(value));
    TagLib::FLAC::Picture block;
    if (raw.isEmpty() || !block.parse(raw) || block.data().isEmpty()) return std::nullopt;
    return TagPicture{Utf8Of(block.mimeType()), Utf8Of(block.description()),
                      static_cast<uint32_t>(block.type()), BytesOf(block.data())};
}

}  // namespace sonalto
