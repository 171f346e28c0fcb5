/*
 * Converts between a list of Vorbis comments and the program's own tag types: the seven plain
 * texts, or a full tag with repeated fields and pictures. Reading splits an entry at its first
 * '=', decodes the picture keys and keeps the rest as fields; writing puts the seven leading
 * fields first, then the others, then the pictures. Cover art is read in two forms but written
 * only as FLAC picture blocks, for which TagLib does the block layout and the base64.
 */
#include "tags/vorbis_comment_tags.h"

#include <taglib/flacpicture.h>

#include <array>
#include <utility>

#include "base/ascii_case.h"
#include "tags/taglib_conversions.h"

namespace sonalto {
namespace {

constexpr std::string_view kPictureKey = "METADATA_BLOCK_PICTURE";
constexpr std::string_view kCoverArtKey = "COVERART";
constexpr std::string_view kCoverArtMimeKey = "COVERARTMIME";

// The fields an OGG file's readers look at first, in the order they are written.
constexpr std::array<std::string_view, 7> kLeadingFields{"TITLE", "ARTIST",  "ALBUM",      "DATE",
                                                         "GENRE", "COMMENT", "TRACKNUMBER"};

// A Vorbis comment key is printable ASCII other than "=".
bool IsCommentKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key) {
        // UTF-8 bytes above 0x7F fail whether char is signed or not: they are either negative, so
        // below 0x20, or above 0x7D.
        if (c < 0x20 || c > 0x7D || c == '=') return false;
    }
    return true;
}

// The image type of raw picture data by its first bytes, for a COVERART comment without its
// COVERARTMIME.
std::string MimeTypeOf(const TagLib::ByteVector& data) {
    if (data.startsWith(TagLib::ByteVector("\x89PNG", 4))) return "image/png";
    if (data.startsWith(TagLib::ByteVector("\xFF\xD8", 2))) return "image/jpeg";
    if (data.startsWith("GIF8")) return "image/gif";
    return "application/octet-stream";
}

std::optional<TagPicture> PictureOfCoverArt(std::string_view value, const std::string& mimeType) {
    const TagLib::ByteVector data = TagLib::ByteVector::fromBase64(ByteVectorOf(value));
    // TagLib returns an empty vector for text that is not valid base64, so a broken value gives no
    // picture.
    if (data.isEmpty()) return std::nullopt;
    // A COVERART value holds the image bytes alone, so the description stays empty and the type
    // comes from the separate comment or from the data.
    return TagPicture{mimeType.empty() ? MimeTypeOf(data) : mimeType, "", TagPicture::kFrontCover,
                      BytesOf(data)};
}

}  // namespace

TagTexts TagTextsOfComments(const VorbisComments& comments) {
    TagTexts texts;
    // Each prefix includes the '=', so "TITLESORT=x" does not match "TITLE=". The pointers lead
    // into texts, which is filled in place.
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
                // Copies from the position after the prefix to the end, replacing an earlier
                // value: "Title=Abc" gives "Abc".
                text->assign(entry, prefix.size());
                break;
            }
        }
    }
    return texts;
}

FullTag FullTagOfComments(const VorbisComments& comments) {
    FullTag tag;
    // COVERART values wait here until the loop ends, since their COVERARTMIME may come later in
    // the list. The views point into the strings of comments, which must stay unchanged until
    // then.
    std::vector<std::string_view> coverArt;
    std::string coverArtMime;
    for (const std::string& entry : comments) {
        // Only the first '=' separates: "COMMENT=a=b" has the value "a=b". An entry without one
        // has no key and is dropped.
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view key = std::string_view(entry).substr(0, equals);
        const std::string_view value = std::string_view(entry).substr(equals + 1);
        if (EqualsIgnoringAsciiCase(key, kPictureKey)) {
            if (auto picture = PictureOfCommentValue(value)) {
                tag.pictures.push_back(std::move(*picture));
            }
        } else if (EqualsIgnoringAsciiCase(key, kCoverArtKey)) {
            coverArt.push_back(value);
        } else if (EqualsIgnoringAsciiCase(key, kCoverArtMimeKey)) {
            // The first type that is not empty applies to every COVERART value of the list.
            if (coverArtMime.empty()) coverArtMime = value;
        } else {
            tag.Add(key, std::string(value));
        }
    }
    // Runs after the main loop, so these pictures follow those of METADATA_BLOCK_PICTURE wherever
    // they stood in the list.
    for (const std::string_view value : coverArt) {
        if (auto picture = PictureOfCoverArt(value, coverArtMime)) {
            tag.pictures.push_back(std::move(*picture));
        }
    }
    NormaliseFieldNames(tag);
    return tag;
}

VorbisComments CommentsOfFullTag(const FullTag& tag) {
    VorbisComments comments;
    auto add = [&comments](const std::string& key, const std::vector<std::string>& values) {
        // An unusable name drops the whole field with all its values; an empty value drops only
        // its own entry.
        if (!IsCommentKey(key)) return;
        for (const std::string& value : values) {
            if (!value.empty()) comments.push_back(key + "=" + value);
        }
    };
    for (const std::string_view name : kLeadingFields) {
        add(std::string(name), tag.Values(name));
    }
    for (const auto& [name, values] : tag.fields) {
        // The leading fields are already written, so they are skipped here; otherwise their
        // entries would appear twice.
        bool leading = false;
        for (const std::string_view first : kLeadingFields) leading = leading || name == first;
        if (!leading) add(name, values);
    }
    for (const TagPicture& picture : tag.pictures) {
        // PictureOfCommentValue refuses a block without image data, so such an entry could not be
        // read back.
        if (picture.data.empty()) continue;
        comments.push_back(std::string(kPictureKey) + "=" + PictureCommentValue(picture));
    }
    return comments;
}

std::string PictureCommentValue(const TagPicture& picture) {
    TagLib::FLAC::Picture block;
    block.setType(static_cast<TagLib::FLAC::Picture::Type>(picture.DefinedType()));
    block.setMimeType(TagLibText(picture.mimeType));
    block.setDescription(TagLibText(picture.description));
    block.setData(ByteVectorOf(picture.data));
    // A comment value is text, so the binary block has to be base64.
    const TagLib::ByteVector base64 = block.render().toBase64();
    return std::string(base64.data(), base64.size());
}

std::optional<TagPicture> PictureOfCommentValue(std::string_view value) {
    const TagLib::ByteVector raw = TagLib::ByteVector::fromBase64(ByteVectorOf(value));
    TagLib::FLAC::Picture block;
    // The order counts: parse fills the block, so its data can be tested only after parse has
    // succeeded.
    if (raw.isEmpty() || !block.parse(raw) || block.data().isEmpty()) return std::nullopt;
    return TagPicture{Utf8Of(block.mimeType()), Utf8Of(block.description()),
                      static_cast<uint32_t>(block.type()), BytesOf(block.data())};
}

}  // namespace sonalto
