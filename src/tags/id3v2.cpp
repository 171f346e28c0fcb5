#include "tags/id3v2.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/unknownframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "tags/id3v2_screen.h"
#include "tags/taglib_conversions.h"
#include "tags/taglib_warm_up.h"

namespace sonalto {
namespace {

constexpr uint8_t kFooterFlag = 0x10;
constexpr char kMusicBrainzOwner[] = "http://musicbrainz.org";

// True for the frames TagLib turns into fields (texts, links, comments, lyrics, the
// MusicBrainz file identifier); pictures are read on their own.
bool NamedByAField(const TagLib::ID3v2::Frame& frame) {
    if (dynamic_cast<const TagLib::ID3v2::UnknownFrame*>(&frame) != nullptr) return false;
    const TagLib::ByteVector id = frame.frameID();
    if (id.isEmpty()) return false;
    if (id == "APIC" || id == "COMM" || id == "USLT") return true;
    if (id == "WFED" || id == "MVNM" || id == "MVIN" || id == "GRP1") return true;
    if (id[0] == 'T' || id[0] == 'W') return true;
    if (const auto* ufid = dynamic_cast<const TagLib::ID3v2::UniqueFileIdentifierFrame*>(&frame)) {
        return ufid->owner() == kMusicBrainzOwner;
    }
    return false;
}

// Frames whose contents point into the source's audio stream, which a target does not share.
bool PointsIntoTheStream(const TagLib::ByteVector& id) {
    return id == "MLLT" || id == "SEEK" || id == "ASPI";
}

std::vector<TagPicture> PicturesOf(const TagLib::ID3v2::Tag& tag) {
    std::vector<TagPicture> pictures;
    const auto found = tag.frameListMap().find("APIC");
    if (found == tag.frameListMap().end()) return pictures;
    for (const TagLib::ID3v2::Frame* frame : found->second) {
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture == nullptr || picture->picture().isEmpty()) continue;
        pictures.push_back(TagPicture{Utf8Of(picture->mimeType()), Utf8Of(picture->description()),
                                      static_cast<uint32_t>(picture->type()),
                                      BytesOf(picture->picture())});
    }
    return pictures;
}

// The frames of a tag as plain pointers, for a loop that moves them to another tag. A copy of
// TagLib's own list would share its owning state and delete the frames when it goes.
std::vector<TagLib::ID3v2::Frame*> FramesOf(const TagLib::ID3v2::Tag& tag) {
    return std::vector<TagLib::ID3v2::Frame*>(tag.frameList().begin(), tag.frameList().end());
}

// Moves the frames no field names out of `tag` into a tag of their own, as version 2.4 bytes.
std::vector<uint8_t> TakeUnnamedFrames(TagLib::ID3v2::Tag& tag) {
    TagLib::ID3v2::Tag kept;
    for (TagLib::ID3v2::Frame* frame : FramesOf(tag)) {
        if (NamedByAField(*frame)) continue;
        tag.removeFrame(frame, false);
        if (PointsIntoTheStream(frame->frameID()) || frame->frameID().size() != 4) {
            delete frame;
        } else {
            kept.addFrame(frame);  // `kept` owns it now
        }
    }
    if (kept.frameList().isEmpty()) return {};
    return BytesOf(kept.render(TagLib::ID3v2::v4));
}

// Reads a whole tag with TagLib and hands it to `use`; false when there is no readable tag.
template <typename Use>
bool WithParsedTag(std::span<const uint8_t> bytes, Use use) {
    if (bytes.size() < kId3v2HeaderSize || std::memcmp(bytes.data(), "ID3", 3) != 0) {
        return false;
    }
    TagLib::ByteVector data = ByteVectorOf(bytes);
    TagLib::ByteVectorStream stream(data);
    // Only the tag is wanted: no audio properties, so no frame scan.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(false);
    if (tag == nullptr) return false;
    use(*tag);
    return true;
}

// TRCK and TPOS hold a number and its total as "3/12".
TagLib::StringList NumberWithTotal(const FullTag& tag, const char* number, const char* total) {
    std::string text = tag.Text(number);
    const std::string totalText = tag.Text(total);
    if (!text.empty() && !totalText.empty()) text += "/" + totalText;
    return TagLib::StringList(TagLibText(text));
}

// The fields of text frames that version 2.3 does not have (TMOO, TDRL, TDTG, TPRO, TSST).
// TagLib leaves those frames out of a 2.3 tag, so these fields go into TXXX frames of their
// names there, which read back as the same fields.
bool OnlyInVersion4(const TagLib::String& name) {
    return name == "MOOD" || name == "RELEASEDATE" || name == "TAGGINGDATE" ||
           name == "PRODUCEDNOTICE" || name == "DISCSUBTITLE";
}

// Takes those fields out of `properties`, to be added as TXXX frames after setProperties
// (which removes every frame whose field it is not given).
TagLib::PropertyMap TakeVersion4Fields(TagLib::PropertyMap& properties) {
    TagLib::PropertyMap taken;
    for (const auto& [name, values] : properties) {
        if (OnlyInVersion4(name)) taken.insert(name, values);
    }
    for (const auto& [name, values] : taken) properties.erase(name);
    return taken;
}

TagLib::PropertyMap PropertiesOf(const FullTag& full) {
    TagLib::PropertyMap properties;
    for (const auto& [name, values] : full.fields) {
        if (name == "TRACKTOTAL" || name == "DISCTOTAL") continue;
        TagLib::StringList list;
        for (const std::string& value : values) list.append(TagLibText(value));
        properties.insert(TagLibText(name), list);
    }
    if (LeadingTrackNumber(full.Text("TRACKNUMBER")) > 0) {
        properties.replace("TRACKNUMBER", NumberWithTotal(full, "TRACKNUMBER", "TRACKTOTAL"));
    } else {
        properties.erase("TRACKNUMBER");
    }
    if (!full.Text("DISCNUMBER").empty()) {
        properties.replace("DISCNUMBER", NumberWithTotal(full, "DISCNUMBER", "DISCTOTAL"));
    }
    return properties;
}

// TagLib writes the TXXX descriptions of its own table in capitals ("MUSICBRAINZ ALBUM ID"); the
// taggers that write these fields, and the players that look for them, spell them as here.
TagLib::String UsualDescription(const TagLib::String& description) {
    static constexpr const char* kUsual[] = {
        "MusicBrainz Album Id",
        "MusicBrainz Artist Id",
        "MusicBrainz Album Artist Id",
        "MusicBrainz Release Group Id",
        "MusicBrainz Work Id",
        "MusicBrainz Release Track Id",
        "MusicBrainz Album Type",
        "MusicBrainz Album Status",
        "MusicBrainz Album Release Country",
        "MusicBrainz TRM Id",
        "MusicBrainz Disc Id",
        "MusicIP PUID",
        "Acoustid Id",
        "Acoustid Fingerprint",
    };
    for (const char* usual : kUsual) {
        if (description.upper() == TagLib::String(usual).upper()) return usual;
    }
    return description;
}

// Sets the text encoding on every frame that has one, so that nothing depends on TagLib's
// process-wide default; a comment or lyrics frame without a language says English.
void SetEncodings(TagLib::ID3v2::Tag& tag, TagLib::String::Type encoding) {
    for (TagLib::ID3v2::Frame* frame : tag.frameList()) {
        if (auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame)) {
            text->setTextEncoding(encoding);
            if (auto* user = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(text)) {
                user->setDescription(UsualDescription(user->description()));
            }
        } else if (auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame)) {
            comment->setTextEncoding(encoding);
            if (comment->language().size() != 3) comment->setLanguage("eng");
        } else if (auto* lyrics = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame)) {
            lyrics->setTextEncoding(encoding);
            if (lyrics->language().size() != 3) lyrics->setLanguage("eng");
            // TagLib names plain lyrics "LYRICS"; other readers expect no description.
            if (lyrics->description() == "LYRICS") lyrics->setDescription(TagLib::String());
        } else if (auto* link = dynamic_cast<TagLib::ID3v2::UserUrlLinkFrame*>(frame)) {
            link->setTextEncoding(encoding);
        }
    }
}

// Puts the frames of the seven common fields first, in the order of an ID3v1 block, as taggers
// do; setProperties creates frames in the order of the field names.
void PutCommonFramesFirst(TagLib::ID3v2::Tag& tag) {
    static constexpr const char* kLeading[] = {"TIT2", "TPE1", "TALB", "TDRC",
                                               "TYER", "TCON", "COMM", "TRCK"};
    std::vector<TagLib::ID3v2::Frame*> leading;
    std::vector<TagLib::ID3v2::Frame*> rest;
    for (const char* id : kLeading) {
        for (TagLib::ID3v2::Frame* frame : FramesOf(tag)) {
            if (frame->frameID() == id) leading.push_back(frame);
        }
    }
    for (TagLib::ID3v2::Frame* frame : FramesOf(tag)) {
        if (std::find(leading.begin(), leading.end(), frame) == leading.end()) {
            rest.push_back(frame);
        }
    }
    for (TagLib::ID3v2::Frame* frame : FramesOf(tag)) tag.removeFrame(frame, false);
    for (TagLib::ID3v2::Frame* frame : leading) tag.addFrame(frame);
    for (TagLib::ID3v2::Frame* frame : rest) tag.addFrame(frame);
}

// One APIC frame per picture. Two pictures may not share a description, so a repeated one gets
// a number.
void AddPictures(TagLib::ID3v2::Tag& tag, const std::vector<TagPicture>& pictures,
                 TagLib::String::Type encoding) {
    std::set<std::string> descriptions;
    for (const TagPicture& picture : pictures) {
        if (picture.data.empty()) continue;
        std::string description = picture.description;
        for (int n = 2; !descriptions.insert(description).second; ++n) {
            description = picture.description + " (" + std::to_string(n) + ")";
        }
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame();
        frame->setTextEncoding(encoding);
        frame->setMimeType(TagLibText(picture.mimeType));
        frame->setDescription(TagLibText(description));
        frame->setType(
            static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.DefinedType()));
        frame->setPicture(ByteVectorOf(picture.data));
        tag.addFrame(frame);  // the tag owns its frames
    }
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

FullTag FullTagOfId3v2(TagLib::ID3v2::Tag& tag) {
    FullTag full;
    const TagLib::PropertyMap properties = tag.properties();
    for (const auto& [name, values] : properties) {
        const std::string fieldName = Utf8Of(name);
        for (const TagLib::String& value : values) full.Add(fieldName, Utf8Of(value));
    }
    full.pictures = PicturesOf(tag);
    full.id3v2Frames = TakeUnnamedFrames(tag);
    NormaliseFieldNames(full);
    return full;
}

std::optional<FullTag> ParseId3v2(std::span<const uint8_t> bytes, std::vector<Reason>* warnings) {
    WarmUpTagLib();
    // TagLib expands compressed frames without a bound: it only ever sees the screened tag.
    ScreenedId3v2 screened = ScreenId3v2(bytes);
    if (warnings != nullptr) {
        warnings->insert(warnings->end(), screened.warnings.begin(), screened.warnings.end());
    }
    std::optional<FullTag> full;
    WithParsedTag(screened.tag, [&full](TagLib::ID3v2::Tag& tag) { full = FullTagOfId3v2(tag); });
    return full;
}

std::vector<uint8_t> BuildId3v2(const FullTag& full, int version, std::string* leftOut) {
    WarmUpTagLib();
    const bool version3 = version == kId3v2Version3;
    const TagLib::String::Type encoding = version3 ? TagLib::String::UTF16 : TagLib::String::UTF8;
    TagLib::ID3v2::Tag tag;
    // Names TagLib cannot write at all (not even as TXXX) come back from setProperties; they
    // are left out.
    TagLib::PropertyMap properties = PropertiesOf(full);
    const TagLib::PropertyMap asTxxx =
        version3 ? TakeVersion4Fields(properties) : TagLib::PropertyMap();
    tag.setProperties(properties);
    for (const auto& [name, values] : asTxxx) {
        tag.addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(name, values));
    }
    PutCommonFramesFirst(tag);
    SetEncodings(tag, encoding);
    AddPictures(tag, full.pictures, encoding);
    WithParsedTag(full.id3v2Frames, [&tag](TagLib::ID3v2::Tag& kept) {
        for (TagLib::ID3v2::Frame* frame : FramesOf(kept)) {
            kept.removeFrame(frame, false);
            tag.addFrame(frame);
        }
    });
    if (tag.frameList().isEmpty()) return {};
    std::vector<uint8_t> bytes =
        BytesOf(tag.render(version3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4));
    // The header's size field holds 28 bits; a larger tag would state a wrapped size and make
    // the file unplayable. Pictures go first, then the whole tag.
    if (bytes.size() <= kMaxId3v2TargetBytes) return bytes;
    if (!full.pictures.empty()) {
        FullTag withoutPictures = full;
        withoutPictures.pictures.clear();
        if (leftOut != nullptr) *leftOut = "the pictures of the tag";
        bytes = BuildId3v2(withoutPictures, version);
        if (bytes.size() <= kMaxId3v2TargetBytes) return bytes;
    }
    if (leftOut != nullptr) *leftOut = "the tag";
    return {};
}

}  // namespace sonalto
