#include "convert/sources/source_decoders.h"

#include <array>
#include <utility>

namespace sonalto {

namespace {

// One row per format of the format table; the completeness test holds the two together.
constexpr std::array<std::pair<FormatCode, SourceMaker>, 7> kSources{{
    {FORMAT_OGG, &MakeOggSource},
    {FORMAT_MP3, &MakeMp3Source},
    {FORMAT_WAV, &MakeWavSource},
    {FORMAT_FLAC, &MakeFlacSource},
    {FORMAT_OPUS, &MakeOpusSource},
    {FORMAT_AIFF, &MakeAiffSource},
    {FORMAT_W64, &MakeW64Source},
}};

}  // namespace

SourceMaker FindSourceMaker(FormatCode sourceFormat) {
    for (const auto& [format, maker] : kSources) {
        if (format == sourceFormat) return maker;
    }
    return nullptr;
}

}  // namespace sonalto
