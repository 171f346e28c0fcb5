// Reads any bytes as the ID3v2 tag at the start of an MP3 file: every text that comes out must
// be valid UTF-8, and a tag built from what was read must read back.
#include <cstdint>
#include <span>

#include "fuzz_checks.h"
#include "tags/id3v2.h"
#include "tags/vorbis_comment_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const auto tag = ParseId3v2(std::span<const uint8_t>(data, size));
    if (!tag) return 0;
    const TagTexts& texts = tag->texts;
    for (const std::string* text :
         {&texts.title, &texts.artist, &texts.album, &texts.year, &texts.genre, &texts.comment,
          &texts.track, &tag->albumArtist, &tag->disc}) {
        fuzz::RequireValidUtf8(*text);
    }
    if (tag->cover) {
        fuzz::RequireValidUtf8(tag->cover->mimeType);
        fuzz::RequireValidUtf8(tag->cover->description);
        // The cover as a Vorbis comment picture, and back.
        if (!PictureOfCommentValue(PictureCommentValue(*tag->cover))) __builtin_trap();
    }
    const std::vector<uint8_t> built = BuildId3v2(*tag);
    if (!built.empty() && !ParseId3v2(built)) __builtin_trap();
    return 0;
}
