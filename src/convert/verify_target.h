#pragma once

#include <string>
#include <vector>

#include "base/format_code.h"
#include "base/reason.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_tally.h"
#include "convert/temp_target.h"
#include "settings/app_settings.h"

namespace sonalto {

// What a finished target must give back when it is decoded again.
struct PlannedTarget {
    FormatCode format{};   // FORMAT_* of the target
    AudioFormat handedIn;  // the PCM the sink took in
    PcmTally handed;       // what the sink was handed
    WrittenTarget written;
    bool levelChanged = false;  // the level change scaled the samples
    // An MP3 target whose encoder put its LAME tag into the first frame, with the delay, the
    // padding and a checksum of the frames; known once the sink has finished.
    bool lameTag = false;
    // A WAV target written in stretches by several cores: the tally of each stretch, in order
    // (together `handed`), so the check reads the stretches on as many cores; else empty.
    std::vector<PcmTally> stretches{};
};

// True when the settings ask for `targetFormat`'s targets to be verified: every target, or the
// lossless ones (WAV), which must give back exactly the samples they were handed.
bool VerifiesTargets(const AppSettings& settings, FormatCode targetFormat);

// Decodes the finished target with the libraries that read sources and compares it with the
// plan: a lossless target must give back exactly the samples it was handed (the same count and
// digest); a lossy one must decode without error to the exact length at the planned rate and
// channels; the tags must read back as written. Empty when the file passes; otherwise the
// finding. The file is read through its open descriptor, never by its name.
Reason VerifyTarget(const TempTarget& target, const PlannedTarget& planned);

// The same for a file named by `path`.
Reason VerifyTargetFile(const std::string& path, const PlannedTarget& planned);

// What a target that verifies still gets wrong in its tags, for a warning; empty when nothing:
// ReplayGain values carried from the source though the level change made them wrong.
Reason StaleTagWarning(const PlannedTarget& planned);

}  // namespace sonalto
