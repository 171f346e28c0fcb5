#pragma once

#include <optional>

#include "base/format_code.h"
#include "settings/app_settings.h"
#include "tags/full_tag.h"
#include "tags/replay_gain_tags.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {

// How a target format holds ReplayGain fields, one row per format that holds them: an FLAC or
// Opus target is a row here (Opus as R128_* gains in Q7.8) and the call in its sink's Open.
enum class GainForm {
    VorbisComments,  // REPLAYGAIN_* comments (OGG Vorbis)
    Id3v2Text,       // ID3v2 TXXX:REPLAYGAIN_* frames (MP3)
    R128Comments,    // R128_*_GAIN comments in Q7.8 (Opus)
};
struct GainFormRow {
    FormatCode target;
    GainForm form;
};
inline constexpr GainFormRow kGainForms[] = {
    {FORMAT_OGG, GainForm::VorbisComments},
    {FORMAT_MP3, GainForm::Id3v2Text},
    {FORMAT_OPUS, GainForm::R128Comments},
};
// Whether targets of `targetFormat` hold ReplayGain fields (a WAV target holds none).
bool HoldsReplayGain(FormatCode targetFormat);

// The level change the settings apply to a target format's samples, in dB (0 without one).
double LevelChangeDb(const AppSettings& settings, FormatCode targetFormat);

// The ReplayGain fields of a target's tag: kept, each moved by the level change (`levelDb`)
// so that none is left stale; dropped; or replaced by the `measured` ones.
void ApplyReplayGainRule(VorbisComments& comments, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured);
void ApplyReplayGainRule(FullTag& tag, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured);

}  // namespace sonalto
