#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/format_code.h"
#include "convert/file_monitor.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"
#include "convert/pcm_tally.h"

namespace sonalto {

// A long source decoded to a WAV target on several cores at once: each core decodes one
// stretch of the source with a decoder of its own, moved there by an exact seek, and writes its
// frames at their place in the file. The target is byte for byte the one a single pass writes.
struct SegmentedWav {
    FormatCode sourceFormat{};
    SourceOptions options;
    std::string sourcePath;
    // What the single pass would use: the source opened for it, and the WAV sink with its header
    // already in the file (the frames start right after it).
    const PcmSource* source = nullptr;
    AudioFormat target;
    std::optional<float> levelFactor;
    int descriptor = -1;  // the target file's (not owned)
    // Set when the target is verified: take the tally of every frame written, in order, as
    // the sink would have tallied them in a single pass, and the tally of each stretch.
    PcmTally* handed = nullptr;
    std::vector<PcmTally>* stretches = nullptr;
};

enum class SegmentedOutcome {
    NotSplit,   // nothing changed: the single pass converts the file (also when a stretch did
                // not decode as a pass from the start would, whose frames are then removed)
    Converted,  // every frame and the header's sizes are in the file; `sink` was closed first
    Failed,     // a write failed or the user cancelled; the monitor was told why
};

// The shortest stretch worth a core of its own.
inline constexpr uint32_t kMinSegmentSeconds = 10;

// Splits the file over `monitor.freeCores()` cores when its decoder seeks exactly, no rate,
// channel or width conversion is needed, and it is long enough. `sink` is the single pass's
// WAV sink: closed (and its sizes replaced) when the file converted this way, untouched
// otherwise.
SegmentedOutcome DecodeWavInSegments(const SegmentedWav& job, std::unique_ptr<PcmSink>& sink,
                                     FileMonitor& monitor);

}  // namespace sonalto
