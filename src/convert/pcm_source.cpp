#include "convert/pcm_source.h"

#include "convert/sources/source_decoders.h"

namespace sonalto {

std::string PcmSource::EndFailure(uint64_t samplesRead) const {
    const uint32_t announced = TotalSamples();
    if (samplesRead > 0 || announced == 0 || announced == 0xFFFFFFFF) return {};
    return "the source decodes to no audio of the " + std::to_string(announced) +
           " samples it announces";
}

std::unique_ptr<PcmSource> MakeSource(FormatCode sourceFormat, SourceOptions options) {
    const SourceMaker make = FindSourceMaker(sourceFormat);
    return make != nullptr ? make(options) : nullptr;
}

}  // namespace sonalto
