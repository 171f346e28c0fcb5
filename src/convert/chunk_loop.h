#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "convert/file_monitor.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"

namespace sonalto {

// Pulls every chunk from `source` into `sink`: level change on the source samples, then rate,
// channel and sample-kind conversion when the two formats differ (in one step, so no sample is
// converted twice; from a wide kind down to 8 or 16 bits with TPDF dither unless `dither` is
// false, then plainly rounded), with the resampler's look-ahead
// written at the end. Progress is reported to `monitor` per chunk read, before it is written, as
// samples read of the source's announced total; a cancel is honoured at the next chunk boundary.
// True when the whole source reached the sink (or the user cancelled only once the source had
// signalled its end); the sink is not finished here. All buffers are sized once, before the first
// chunk.
bool PumpChunks(PcmSource& source, PcmSink& sink, std::optional<float> levelFactor,
                FileMonitor& monitor, bool dither = true);

}  // namespace sonalto
