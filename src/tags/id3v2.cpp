#include "tags/id3v2.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

#include <cstring>
#include <string>

#include "tags/taglib_conversions.h"

namespace sonalto {
namespace {

constexpr uint8_t kFooterFlag = 0x10;

std::string Joined(const TagLib::StringList& values) {
    std::string joined;
    for (const TagLib::String& value : values) {
        if (value.isEmpty()) continue;
        if (!joined.empty()) joined += "; ";
        joined += Utf8Of(value);
    }
    return joined;
}

std::optional<TagPicture> CoverOf(const TagLib::ID3v2::FrameList& frames) {
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (const TagLib::ID3v2::Frame* frame : frames) {
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture == nullptr || picture->picture().isEmpty()) continue;
        if (chosen == nullptr ||
            (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover &&
             chosen->type() != TagLib::ID3v2::AttachedPictureFrame::FrontCover)) {
            chosen = picture;
        }
    }
    if (chosen == nullptr) return std::nullopt;
    return TagPicture{Utf8Of(chosen->mimeType()), Utf8Of(chosen->description()),
                      static_cast<uint32_t>(chosen->type()), BytesOf(chosen->picture())};
}

void AddText(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text) {
    if (text.empty()) return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(TagLibText(text));
    tag.addFrame(frame);  // the tag owns its frames
}

}  // namespace

std::size_t Id3v2TagSize(std::span<const uint8_t, kId3v2HeaderSize> header) {
    if (std::memcmp(header.data(), "ID3", 3) != 0) return 0;
    // The size is synchsafe: seven bits per byte.
    std::size_t size = 0;
    for (std::size_t i = 6; i < 10; ++i) {
        if (header[i] & 0x80) return 0;
        size = (size << 7) | header[i];
    }
    const bool footer = header[3] >= 4 && (header[5] & kFooterFlag) != 0;
    return kId3v2HeaderSize + size + (footer ? kId3v2HeaderSize : 0);
}

std::optional<FullTag> ParseId3v2(std::span<const uint8_t> bytes) {
    if (bytes.size() < kId3v2HeaderSize || std::memcmp(bytes.data(), "ID3", 3) != 0) {
        return std::nullopt;
    }
    TagLib::ByteVector data = ByteVectorOf(bytes);
    TagLib::ByteVectorStream stream(data);
    // Only the tag is wanted: no audio properties, so no frame scan.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    const TagLib::ID3v2::Tag* tag = file.ID3v2Tag(false);
    if (tag == nullptr) return std::nullopt;

    const TagLib::PropertyMap properties = tag->properties();
    auto text = [&properties](const char* key) {
        const auto found = properties.find(key);
        return found == properties.end() ? std::string() : Joined(found->second);
    };
    FullTag full;
    full.texts.title = text("TITLE");
    full.texts.artist = text("ARTIST");
    full.texts.album = text("ALBUM");
    full.texts.year = text("DATE");
    full.texts.genre = text("GENRE");
    full.texts.comment = text("COMMENT");
    full.texts.track = text("TRACKNUMBER");
    full.albumArtist = text("ALBUMARTIST");
    full.disc = text("DISCNUMBER");
    const auto pictures = tag->frameListMap().find("APIC");
    if (pictures != tag->frameListMap().end()) full.cover = CoverOf(pictures->second);
    return full;
}

std::vector<uint8_t> BuildId3v2(const FullTag& full) {
    TagLib::ID3v2::Tag tag;
    const TagTexts& texts = full.texts;
    AddText(tag, "TIT2", texts.title);
    AddText(tag, "TPE1", texts.artist);
    AddText(tag, "TALB", texts.album);
    AddText(tag, "TDRC", texts.year);
    AddText(tag, "TCON", texts.genre);
    if (LeadingTrackNumber(texts.track) > 0) AddText(tag, "TRCK", texts.track);
    AddText(tag, "TPE2", full.albumArtist);
    AddText(tag, "TPOS", full.disc);
    if (!texts.comment.empty()) {
        auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF8);
        comment->setLanguage("eng");
        comment->setText(TagLibText(texts.comment));
        tag.addFrame(comment);
    }
    if (full.cover && !full.cover->data.empty()) {
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame();
        picture->setTextEncoding(TagLib::String::UTF8);
        picture->setMimeType(TagLibText(full.cover->mimeType));
        picture->setDescription(TagLibText(full.cover->description));
        picture->setType(
            static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(full.cover->DefinedType()));
        picture->setPicture(ByteVectorOf(full.cover->data));
        tag.addFrame(picture);
    }
    if (tag.frameList().isEmpty()) return {};
    return BytesOf(tag.render(TagLib::ID3v2::v4));
}

}  // namespace sonalto
