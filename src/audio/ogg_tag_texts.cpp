#include <array>
#include <string_view>

#include "audio/ogg_decoder.h"

namespace sonalto {
namespace {

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

OggTagTexts COggDecoder::GetTagTexts() const {
    OggTagTexts texts;
    const std::array<std::pair<std::string_view, std::string*>, 7> keys = {{
        {"TITLE=", &texts.title},
        {"ARTIST=", &texts.artist},
        {"ALBUM=", &texts.album},
        {"DATE=", &texts.date},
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
