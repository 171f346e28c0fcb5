#include "convert/replay_gain_rule.h"

#include <cmath>

#include "convert/target_format.h"
#include "tags/replay_gain_tags.h"

namespace sonalto {
namespace {

template <typename Tag>
void Apply(Tag& tag, const AppSettings& settings, double levelDb,
           const std::optional<ReplayGainValues>& measured) {
    if (settings.ReplayGainOpt == REPLAYGAIN_WRITE && measured) {
        SetReplayGain(tag, *measured);
    } else if (settings.ReplayGainOpt != REPLAYGAIN_KEEP) {
        DropReplayGain(tag);
    } else if (levelDb != 0.0) {
        ShiftReplayGain(tag, levelDb);
    }
}

}  // namespace

bool HoldsReplayGain(FormatCode targetFormat) {
    for (const GainFormRow& row : kGainForms) {
        if (row.target == targetFormat) return true;
    }
    return false;
}

bool TakesLateReplayGain(FormatCode targetFormat) {
    for (const GainFormRow& row : kGainForms) {
        if (row.target == targetFormat) return row.writtenLate;
    }
    return false;
}

ReplayGainValues ReplayGainPlaceholder() {
    // A gain is at most 52 dB up (a stream at the -70 LUFS gate) and some 21 dB down (a full
    // scale square wave); a true peak of 16-bit samples stays under 2.
    return ReplayGainValues{-99.99, 9.999999, std::nullopt, std::nullopt};
}

double LevelChangeDb(const AppSettings& settings, FormatCode targetFormat) {
    const std::optional<float> factor = LevelFactor(settings, targetFormat);
    // The very factor the samples are scaled by, so the tag moves exactly as they do.
    return factor && *factor > 0.0F ? 20.0 * std::log10(static_cast<double>(*factor)) : 0.0;
}

void ApplyReplayGainRule(VorbisComments& comments, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured) {
    Apply(comments, settings, levelDb, measured);
}

void ApplyReplayGainRule(FullTag& tag, const AppSettings& settings, double levelDb,
                         const std::optional<ReplayGainValues>& measured) {
    Apply(tag, settings, levelDb, measured);
}

}  // namespace sonalto
