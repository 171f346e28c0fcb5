#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "convert/file_monitor.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"

namespace sonalto {

// "mm:ss" of `samples` at `sampleRate`, as the list shows lengths.
std::string PlayingTime(uint64_t samples, int32_t sampleRate);

// The warning of a file whose level change clipped `clipped` samples.
std::string ClippedWarning(uint64_t clipped);

// Pulls every chunk from `source` into `sink`: level change on the source samples, then rate,
// channel and width conversion when the two formats differ, with the resampler's look-ahead
// written at the end. Progress is reported to `monitor` per chunk read, before it is written, as
// samples read of the source's announced total; a cancel is honoured at the next chunk boundary.
// True when the whole source reached the sink (or the user cancelled only once the source had
// signalled its end); the sink is not finished here. All buffers are sized once, before the first
// chunk.
bool PumpChunks(PcmSource& source, PcmSink& sink, std::optional<float> levelFactor,
                FileMonitor& monitor);

}  // namespace sonalto
