#include <vorbis/vorbisfile.h>

#include <cstring>

#include "base/text_encoding.h"
#include "codecs/decoders/ogg_decoder.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {

TagTexts COggDecoder::GetTagTexts() const {
    return TagTextsOfComments(comments);
}

std::vector<std::string> COggDecoder::AllComments() const {
    std::vector<std::string> all;
    if (!file_) return all;
    const vorbis_comment* record = ov_comment(file_.get(), -1);
    if (record == nullptr) return all;
    for (int i = 0; i < record->comments; ++i) {
        const char* bytes = record->user_comments[i];
        const int length = record->comment_lengths[i];
        if (bytes == nullptr || length <= 0) continue;
        // A comment ends at a zero byte, as the library's own tag functions read it.
        const std::string_view text(bytes, strnlen(bytes, static_cast<std::size_t>(length)));
        if (text.find('=') == std::string_view::npos) continue;  // no key: not a comment
        all.push_back(NormaliseUtf8(text));
    }
    return all;
}

}  // namespace sonalto
