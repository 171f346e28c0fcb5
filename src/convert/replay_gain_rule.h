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
// `writtenLate`: its sink keeps room in the tag for fields measured while the file is written
// and fills them in before the file is finished (PcmSink::SetLateReplayGain); a format without
// it is measured in a pass of its own before its target is written.
enum class GainForm {
    VorbisComments,  // REPLAYGAIN_* comments (OGG Vorbis, FLAC)
    Id3v2Text,       // ID3v2 TXXX:REPLAYGAIN_* frames (MP3)
    R128Comments,    // R128_*_GAIN comments in Q7.8 (Opus)
};
struct GainFormRow {
    FormatCode target;
    GainForm form;
    bool writtenLate;
};
inline constexpr GainFormRow kGainForms[] = {
    {FORMAT_OGG, GainForm::VorbisComments, true},
    {FORMAT_MP3, GainForm::Id3v2Text, true},
    {FORMAT_FLAC, GainForm::VorbisComments, false},
    {FORMAT_OPUS, GainForm::R128Comments, false},
};
// Whether targets of `targetFormat` hold ReplayGain fields (a WAV target holds none).
bool HoldsReplayGain(FormatCode targetFormat);
// Whether targets of `targetFormat` take measured fields once their samples are written.
bool TakesLateReplayGain(FormatCode targetFormat);

// Fields as wide as measured ones can be ("-99.99 dB", "9.999999"), written into a tag whose
// fields are measured while the file is written: the measured ones then fit in their room.
ReplayGainValues ReplayGainPlaceholder();

// The level change the settings apply to a target format's samples, in dB (0 without one).
double LevelChangeDb(const AppSettings& settings, FormatCode targetFormat);

// The ReplayGain fields of a target's tag: kept, each moved by the level change (`levelDb`)
// so that none is left stale; dropped; or replaced by the `measured` ones.
void ApplyReplayGainRule(VorbisComments& comments, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured);
void ApplyReplayGainRule(FullTag& tag, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured);

}  // namespace sonalto
