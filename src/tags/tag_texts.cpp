/*
 * Converts a tag record's fields to separate texts, and reads the number at the start of a track
 * text.
 */
#include "tags/tag_texts.h"

#include <limits>

#include "tags/genres.h"

namespace sonalto {

TagTexts TagTextsOf(const TagInfo& tag) {
    TagTexts texts;
    texts.title = FieldText(tag.title);
    texts.artist = FieldText(tag.artist);
    texts.album = FieldText(tag.album);
    texts.year = FieldText(tag.year);
    texts.genre = GenreName(tag.genre);
    texts.comment = FieldText(tag.comment);
    if (tag.hasTrack != 0) texts.track = std::to_string(tag.track);
    return texts;
}

int32_t LeadingTrackNumber(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    int64_t number = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        number = number * 10 + (text[pos] - '0');
        // Tested after each digit, so the int64_t holds at most ten times the int32_t maximum plus
        // nine and cannot overflow: "99999999999" gives 2147483647.
        if (number > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(number);
}

}  // namespace sonalto
