#include <array>
#include <string_view>

#include "audio/ogg_decoder.h"
#include "base/ascii_case.h"

namespace sonalto {
TagTexts COggDecoder::GetTagTexts() const {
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

}  // namespace sonalto
