#include "convert/sinks/target_sinks.h"

#include <array>
#include <utility>

namespace sonalto {

namespace {

// One row per target of the format table; the completeness test holds the two together.
constexpr std::array<std::pair<FormatCode, SinkOpener>, 4> kSinks{{
    {FORMAT_OGG, &OpenOggSink},
    {FORMAT_MP3, &OpenMp3Sink},
    {FORMAT_WAV, &OpenWavSink},
    {FORMAT_OPUS, &OpenOpusSink},
}};

}  // namespace

SinkOpener FindSinkOpener(FormatCode targetFormat) {
    for (const auto& [format, opener] : kSinks) {
        if (format == targetFormat) return opener;
    }
    return nullptr;
}

}  // namespace sonalto
