#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/reason.h"

namespace sonalto {

// What the sources whose decoders count only the audio that is there say when a file ends
// before its header or its stream says it should.

// True when `delivered` falls short of `stated` by more than a tenth of a second, the slack
// the chunk loop allows a partial last block or frame.
bool EndsShortOf(uint64_t delivered, uint64_t stated, int32_t sampleRate);

// An Ogg stream whose last page does not end it was cut short; how long it was is not known.
std::vector<Reason> CutOggWarnings(const std::string& path, uint64_t delivered, int32_t sampleRate);

}  // namespace sonalto
