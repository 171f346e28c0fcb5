/*
 * Picks the decoder for a source format and supplies shared helpers for end-of-stream checks and
 * warning texts.
 */
#include "convert/pcm_source.h"

#include "convert/sources/source_decoders.h"

namespace sonalto {

Reason PcmSource::EndFailure(uint64_t samplesRead) const {
    const uint32_t announced = TotalSamples();
    // One decoded sample is enough to pass. With 0 read of 44100 announced, the failure carries
    // 44100 as its position.
    if (samplesRead > 0 || announced == 0 || announced == 0xFFFFFFFF) return {};
    Reason failure(ReasonCode::NoAudioOfAnnounced);
    failure.position = announced;
    return failure;
}

std::vector<Reason> CodecMessages(const std::vector<std::string>& texts) {
    std::vector<Reason> reasons;
    reasons.reserve(texts.size());
    for (const std::string& text : texts) reasons.emplace_back(text);
    return reasons;
}

std::unique_ptr<PcmSource> MakeSource(FormatCode sourceFormat, SourceOptions options) {
    const SourceMaker make = FindSourceMaker(sourceFormat);
    return make != nullptr ? make(options) : nullptr;
}

}  // namespace sonalto
