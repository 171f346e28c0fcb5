/*
 * Maps a target format code to the function that opens its sink and to the one that tells which
 * PCM its encoder takes. Both public lookups search the same table, so they agree on which formats
 * have a sink.
 */
#include "convert/sinks/target_sinks.h"

#include <array>

#include "convert/target_format.h"

namespace sonalto {

namespace {

// The chooser calls the same Choose function as the sink's Open, at least for WAV and Opus, which
// keeps the PCM foretold here equal to the sink's Format().
struct TargetSink {
    FormatCode format;
    SinkOpener open;
    EncoderPcmChooser encoderPcm;
};

// One row per target of the format table; the completeness test holds the two together.
constexpr std::array<TargetSink, 5> kSinks{{
    {FORMAT_OGG, &OpenOggSink,
     [](const AppSettings& settings, const AudioFormat& pcm) {
         return ChooseOggTarget(settings, pcm).pcm;
     }},
    {FORMAT_MP3, &OpenMp3Sink,
     [](const AppSettings& settings, const AudioFormat& pcm) {
         return ChooseMp3Target(settings, pcm).pcm;
     }},
    {FORMAT_WAV, &OpenWavSink,
     [](const AppSettings& settings, const AudioFormat& pcm) {
         return ChooseWavTarget(settings, pcm).pcm;
     }},
    {FORMAT_FLAC, &OpenFlacSink,
     [](const AppSettings& settings, const AudioFormat& pcm) {
         return ChooseFlacTarget(settings, pcm).pcm;
     }},
    {FORMAT_OPUS, &OpenOpusSink,
     [](const AppSettings& settings, const AudioFormat& pcm) {
         return ChooseOpusTarget(settings, pcm).pcm;
     }},
}};

// The returned pointer leads into the constant table, so it stays valid for the whole run and
// nobody owns it.
const TargetSink* FindTargetSink(FormatCode targetFormat) {
    for (const TargetSink& sink : kSinks) {
        if (sink.format == targetFormat) return &sink;
    }
    return nullptr;
}

}  // namespace

SinkOpener FindSinkOpener(FormatCode targetFormat) {
    const TargetSink* sink = FindTargetSink(targetFormat);
    return sink != nullptr ? sink->open : nullptr;
}

std::optional<AudioFormat> EncoderPcmOf(FormatCode targetFormat, const AppSettings& settings,
                                        const AudioFormat& pcm) {
    const TargetSink* sink = FindTargetSink(targetFormat);
    // A row without a chooser is answered like an unknown format, instead of calling a null
    // pointer.
    if (sink == nullptr || sink->encoderPcm == nullptr) return std::nullopt;
    return sink->encoderPcm(settings, pcm);
}

}  // namespace sonalto
