/*
 * Turns measured loudness into the gain and the ReplayGain fields of a target by plain arithmetic,
 * without touching audio. Two predicates tell whether to measure and whether that can happen
 * during writing; PlanLoudness then settles the gain first, since the target's loudness and its
 * fields are derived from it.
 */
#include "convert/loudness_plan.h"

#include <cmath>

#include "convert/replay_gain_rule.h"

namespace sonalto {
namespace {

std::optional<double> GainTo(double lufs, const LoudnessFigures& figures) {
    if (!figures.integrated) return std::nullopt;
    return lufs - *figures.integrated;
}

}  // namespace

bool MeasuresLoudness(const AppSettings& settings, FormatCode targetFormat) {
    return settings.NormalizeLoudness != 0 ||
           (settings.ReplayGainOpt == REPLAYGAIN_WRITE && HoldsReplayGain(targetFormat));
}

bool MeasuresWhileWriting(const AppSettings& settings, FormatCode targetFormat) {
    return settings.NormalizeLoudness == 0 && settings.ReplayGainAlbum == 0 &&
           settings.ReplayGainOpt == REPLAYGAIN_WRITE && TakesLateReplayGain(targetFormat);
}

LoudnessPlan PlanLoudness(const AppSettings& settings, const LoudnessFigures& track,
                          const std::optional<LoudnessFigures>& album) {
    LoudnessPlan plan;
    const bool albumMode = settings.ReplayGainAlbum != 0 && album.has_value();
    if (settings.NormalizeLoudness != 0) {
        const LoudnessFigures& basis = albumMode ? *album : track;
        const double wanted = settings.NormalizeLufs;
        if (const std::optional<double> gain = GainTo(wanted, basis)) {
            // The setting is in tenths: -10 means -1.0 dB.
            const double ceiling = settings.TruePeakCeiling / 10.0;
            // The true peak scales with the gain: keep it under the ceiling.
            const double room = basis.truePeak > 0 ? ceiling - basis.TruePeakDb() : *gain;
            // With -20 LUFS measured, -14 wanted, a true peak of -3 dB and a ceiling of -1, the
            // gain wanted is 6 but the room is 2, so 2 is applied and the warning reports -18.
            plan.gainDb = std::min(*gain, room);
            if (plan.gainDb < *gain - 0.005) {
                plan.warning = Reason(ReasonCode::NormalisedUnderCeiling);
                plan.warning.lufs = *basis.integrated + plan.gainDb;
                plan.warning.wantedLufs = wanted;
                plan.warning.ceilingDb = ceiling;
            }
        }
    }
    if (track.integrated) plan.targetLufs = *track.integrated + plan.gainDb;
    if (settings.ReplayGainOpt != REPLAYGAIN_WRITE) return plan;
    const double factor = std::pow(10.0, plan.gainDb / 20.0);
    ReplayGainValues values;
    if (const auto gain = GainTo(kReplayGainReferenceLufs, track)) {
        // Normalisation has already moved the target by gainDb, so a player has that much less
        // left to add; the peak scales by the same gain as a factor, 6 dB being about 2.
        values.trackGain = *gain - plan.gainDb;
        values.trackPeak = track.truePeak * factor;
    }
    if (albumMode) {
        if (const auto gain = GainTo(kReplayGainReferenceLufs, *album)) {
            values.albumGain = *gain - plan.gainDb;
            values.albumPeak = album->truePeak * factor;
        }
    }
    plan.replayGain = values;
    return plan;
}

}  // namespace sonalto
