/*
 * Reads the ID3v2 tag of an AIFF file from disk or from memory: each entry point wraps its source
 * in a TagLib stream, and one shared function does the reading.
 */
#include "tags/aiff_tags.h"

#include <taglib/aifffile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>

#include "tags/id3v2.h"
#include "tags/taglib_conversions.h"
#include "tags/taglib_warm_up.h"

namespace sonalto {
namespace {

// TagLib does not take ownership of the stream, so it stays with the caller.
std::optional<FullTag> TagsOf(TagLib::IOStream* stream) {
    // The audio properties come from libsndfile; TagLib only walks the chunks.
    TagLib::RIFF::AIFF::File file(stream, false);
    // TagLib's tag() returns an object even when the file has no tag, hence the separate question.
    if (!file.isValid() || !file.hasID3v2Tag()) return std::nullopt;
    FullTag tag = FullTagOfId3v2(*file.tag());
    if (tag.Empty()) return std::nullopt;
    return tag;
}

}  // namespace

std::optional<FullTag> ReadAiffTags(const std::string& path) {
    WarmUpTagLib();
    // True opens the file read-only.
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return std::nullopt;
    return TagsOf(&stream);
}

std::optional<FullTag> ParseAiffTags(std::span<const uint8_t> file) {
    TagLib::ByteVector data = ByteVectorOf(file);
    TagLib::ByteVectorStream stream(data);
    return TagsOf(&stream);
}

}  // namespace sonalto
