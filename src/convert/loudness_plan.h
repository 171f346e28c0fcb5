#pragma once

#include <optional>
#include <string>

#include "base/format_code.h"
#include "base/reason.h"
#include "codecs/processing/loudness_meter.h"
#include "settings/app_settings.h"
#include "tags/replay_gain_tags.h"

namespace sonalto {

// What measuring decided for one target: the gain normalisation adds to the level change, and
// the ReplayGain fields the target gets, both from the figures of what the target holds.
struct LoudnessPlan {
    double gainDb = 0;  // added to the settings' level change; 0 without normalisation
    std::optional<ReplayGainValues> replayGain;  // set when the settings write the fields
    Reason warning;  // normalisation held back by the true-peak ceiling, or empty
    // The loudness of the target, in LUFS, once the gain is applied; nothing for silence.
    std::optional<double> targetLufs;
};

// Whether the settings ask for a measurement before a target of `targetFormat` is written:
// normalisation, or measured ReplayGain fields for a target that holds them.
bool MeasuresLoudness(const AppSettings& settings, FormatCode targetFormat);

// Whether a target that MeasuresLoudness is measured as it is written, in the conversion's one
// pass (MeasuringSink), instead of in a pass of its own before it: when only its track fields
// are measured (no normalisation, whose gain must be known before the first sample, and no
// album gain, which needs the whole album) and its format fills them in late.
bool MeasuresWhileWriting(const AppSettings& settings, FormatCode targetFormat);

// The plan for a target whose chain (with the settings' level change) measured `track`, in an
// album that measured `album` (nothing outside album mode). Normalisation brings the track, or
// with ReplayGainAlbum the album, to NormalizeLufs, lowered so that the true peak stays under
// TruePeakCeiling; the ReplayGain fields describe the target after that gain.
LoudnessPlan PlanLoudness(const AppSettings& settings, const LoudnessFigures& track,
                          const std::optional<LoudnessFigures>& album);

}  // namespace sonalto
