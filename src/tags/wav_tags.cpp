#include "tags/wav_tags.h"

#include <taglib/rifffile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/text_encoding.h"
#include "tags/id3v2.h"
#include "tags/taglib_conversions.h"

namespace sonalto {
namespace {

// An INFO list holds a few short texts; a larger one is not read.
constexpr unsigned int kMaxInfoListBytes = 1 << 20;
// Nor is an ID3v2 chunk larger than an MP3 file's tag may be (CMp3Decoder::kMaxId3v2Bytes).
constexpr unsigned int kMaxId3v2ChunkBytes = 64 << 20;

// IPRT and ITRK share one field, so a list with both adds both texts under TRACKNUMBER, in the
// list's order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kInfoFields{{
    {"INAM", "TITLE"},
    {"IART", "ARTIST"},
    {"IPRD", "ALBUM"},
    {"ICRD", "DATE"},
    {"IGNR", "GENRE"},
    {"ICMT", "COMMENT"},
    {"IPRT", "TRACKNUMBER"},
    {"ITRK", "TRACKNUMBER"},
    {"ICOP", "COPYRIGHT"},
    {"IENG", "ENGINEER"},
    {"ISFT", "ENCODING"},
    {"ITCH", "ENCODEDBY"},
    {"ILNG", "LANGUAGE"},
    {"IMUS", "COMPOSER"},
    {"IWRI", "LYRICIST"},
    {"IPUB", "LABEL"},
    {"ISRC", "SOURCE"},
}};

std::string_view FieldOfInfoId(std::string_view id) {
    for (const auto& [infoId, field] : kInfoFields) {
        if (infoId == id) return field;
    }
    return {};
}

// The length is bounded by the sub-chunk, which need not end in a zero byte. If normalising
// changes the text it was not well-formed UTF-8: "caf" followed by the byte 0xE9 is then read as
// Windows-1252, "café".
std::string InfoText(std::span<const uint8_t> bytes) {
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const std::string_view text(chars, strnlen(chars, bytes.size()));
    const std::string normalised = NormaliseUtf8(text);
    return normalised == text ? normalised : Windows1252ToUtf8(text);
}

uint32_t LittleEndian32(const uint8_t* bytes) {
    // The top byte is cast before its shift, since 0x80 or more would reach the sign bit of an
    // int. The bytes 2A 00 00 00 give 42.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// A WAV file as TagLib walks it, with access to the raw chunks: the INFO list, whose texts
// TagLib itself would read as UTF-8 only, and the ID3v2 chunk, which goes through ParseId3v2 and
// its limits (TagLib's WAV file would expand its compressed frames without a bound).
class WavChunks : public TagLib::RIFF::File {
  public:
    explicit WavChunks(TagLib::IOStream* stream)
        : TagLib::RIFF::File(stream, TagLib::RIFF::File::LittleEndian) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }

    std::optional<FullTag> Tags(std::vector<Reason>* warnings) {
        if (!isValid()) return std::nullopt;
        FullTag tag;
        for (unsigned int i = 0; i < chunkCount(); ++i) {
            const TagLib::ByteVector name = chunkName(i);
            if ((name != "ID3 " && name != "id3 ") || chunkDataSize(i) > kMaxId3v2ChunkBytes) {
                continue;
            }
            if (auto id3v2 = ParseId3v2(BytesOf(chunkData(i)), warnings)) tag = std::move(*id3v2);
            break;
        }
        for (unsigned int i = 0; i < chunkCount(); ++i) {
            if (chunkName(i) != "LIST" || chunkDataSize(i) > kMaxInfoListBytes) continue;
            const TagLib::ByteVector data = chunkData(i);
            if (!data.startsWith("INFO")) continue;
            const std::vector<uint8_t> list = BytesOf(data.mid(4));
            FullTag info = FullTagOfInfoList(list);
            for (auto& [name, values] : info.fields) {
                tag.fields.try_emplace(name, std::move(values));
            }
        }
        if (tag.Empty()) return std::nullopt;
        return tag;
    }
};

}  // namespace

FullTag FullTagOfInfoList(std::span<const uint8_t> list) {
    FullTag tag;
    std::size_t pos = 0;
    // pos never exceeds the list's size here, so the subtraction cannot wrap. Eight bytes are the
    // id and the size.
    while (list.size() - pos >= 8) {
        const std::string_view id(reinterpret_cast<const char*>(list.data() + pos), 4);
        const uint32_t size = LittleEndian32(list.data() + pos + 4);
        pos += 8;
        // A size that runs past the list ends the reading; the fields found so far are kept.
        if (size > list.size() - pos) break;
        const std::string_view field = FieldOfInfoId(id);
        if (!field.empty()) tag.Add(field, InfoText(list.subspan(pos, size)));
        pos += size + (size & 1);  // sub-chunks start on even offsets
        // An odd last sub-chunk without its padding byte puts pos one past the end. Going on would
        // make the subtraction in the loop condition wrap.
        if (pos > list.size()) break;
    }
    NormaliseFieldNames(tag);
    return tag;
}

std::optional<FullTag> ReadWavTags(const std::string& path, std::vector<Reason>* warnings) {
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return std::nullopt;
    return WavChunks(&stream).Tags(warnings);
}

std::optional<FullTag> ParseWavTags(std::span<const uint8_t> file) {
    TagLib::ByteVector data = ByteVectorOf(file);
    TagLib::ByteVectorStream stream(data);
    return WavChunks(&stream).Tags(nullptr);
}

}  // namespace sonalto
