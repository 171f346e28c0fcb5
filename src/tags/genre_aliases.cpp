#include <taglib/id3v1genres.h>
#include <taglib/tstring.h>

#include "base/ascii_case.h"
#include "tags/genres.h"

namespace sonalto {

int32_t GenreNumberOrAlias(const std::string& name) {
    const int32_t ours = GenreNumber(name);
    if (ours != kNoGenre || name.empty()) return ours;
    // TagLib's table holds the same genres at the same numbers, some spelt otherwise
    // ("Psychedelic", "Bebop", "Thrash Metal", "Alternative Rock"); its numbers past ours are
    // genres this program cannot store.
    for (int32_t i = 0; i < kGenreCount; ++i) {
        const std::string spelling = TagLib::ID3v1::genre(i).to8Bit(true);
        if (EqualsIgnoringAsciiCase(spelling, name)) return i;
    }
    // The older names TagLib still maps to a number of its own.
    const int taglib = TagLib::ID3v1::genreIndex(TagLib::String(name, TagLib::String::UTF8));
    return taglib >= 0 && taglib < kGenreCount ? taglib : kNoGenre;
}

}  // namespace sonalto
