#pragma once

#include "base/format_code.h"
#include "settings/app_settings.h"
#include <optional>

#include "tags/full_tag.h"
#include "tags/replay_gain_tags.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {

// The level change the settings apply to a target format's samples, in dB (0 without one).
double LevelChangeDb(const AppSettings& settings, FormatCode targetFormat);

// The ReplayGain fields of a target's tag: kept, each moved by the level change (`levelDb`)
// so that none is left stale; dropped; or replaced by the `measured` ones.
void ApplyReplayGainRule(VorbisComments& comments, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured);
void ApplyReplayGainRule(FullTag& tag, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured);

}  // namespace sonalto
