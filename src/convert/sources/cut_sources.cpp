/*
 * Helpers that tell whether a source ended early and put a cut Ogg stream into a warning.
 */
#include "convert/sources/cut_sources.h"

#include <algorithm>

#include "base/reason.h"
#include "codecs/decoders/container_ends.h"

namespace sonalto {

bool EndsShortOf(uint64_t delivered, uint64_t stated, int32_t sampleRate) {
    // The slack is added to `delivered` rather than taken from `stated`, which could wrap below
    // zero. At 44100 Hz it is 4410: of 100000 stated, 95589 delivered is short, 95590 is not.
    return delivered + static_cast<uint64_t>(std::max(sampleRate, 0)) / 10 < stated;
}

std::vector<Reason> CutOggWarnings(const std::string& path, uint64_t delivered,
                                   int32_t sampleRate) {
    if (OggStreamComplete(path)) return {};
    Reason ends(ReasonCode::StreamEndsEarly);
    ends.position = delivered;
    ends.rate = sampleRate;
    return {ends};
}

}  // namespace sonalto
