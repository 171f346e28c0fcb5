#include "convert/loudness_plan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sonalto {
namespace {

LoudnessFigures Figures(double lufs, double truePeakDb) {
    return LoudnessFigures{lufs, 0.0, std::pow(10.0, truePeakDb / 20.0)};
}

// Normalisation takes the track's or, in album mode, the album's gain, lowered to keep the
// true peak under the ceiling; the written fields describe the target after that gain.
TEST(LoudnessPlan, GainAndFieldsFollowTrackOrAlbum) {
    const struct {
        bool normalize;
        bool album;
        double gainDb;
        double trackGain;
        std::optional<double> albumGain;
        bool warned;
    } cases[] = {
        // Track -20 LUFS peak -6 dBTP; album -14 LUFS peak -0.5 dBTP; target -16 LUFS, -1 dBTP.
        {false, false, 0.0, 2.0, std::nullopt, false},
        {false, true, 0.0, 2.0, -4.0, false},
        {true, false, 4.0, -2.0, std::nullopt, false},
        // The album needs -2 dB, which keeps its peak under -1 dBTP (-2.5).
        {true, true, -2.0, 4.0, -2.0, false},
    };
    for (const auto& c : cases) {
        AppSettings settings;
        settings.ReplayGainOpt = REPLAYGAIN_WRITE;
        settings.ReplayGainAlbum = c.album ? 1 : 0;
        settings.NormalizeLoudness = c.normalize ? 1 : 0;
        settings.NormalizeLufs = -16;
        const LoudnessPlan plan = PlanLoudness(settings, Figures(-20, -6), Figures(-14, -0.5));
        EXPECT_NEAR(plan.gainDb, c.gainDb, 1e-9);
        ASSERT_TRUE(plan.replayGain);
        EXPECT_NEAR(*plan.replayGain->trackGain, c.trackGain, 1e-9);
        EXPECT_NEAR(*plan.replayGain->trackPeak, std::pow(10.0, (-6 + c.gainDb) / 20.0), 1e-9);
        EXPECT_EQ(plan.replayGain->albumGain.has_value(), c.albumGain.has_value());
        if (c.albumGain) {
            EXPECT_NEAR(*plan.replayGain->albumGain, *c.albumGain, 1e-9);
        }
        EXPECT_EQ(!plan.warning.empty(), c.warned);
    }

    // A loud peak: +10 dB wanted, only +5 under -1 dBTP; silence: no gain, no fields.
    AppSettings settings;
    settings.NormalizeLoudness = 1;
    settings.NormalizeLufs = -10;
    const LoudnessPlan held = PlanLoudness(settings, Figures(-20, -6), std::nullopt);
    EXPECT_NEAR(held.gainDb, 5.0, 1e-9);
    EXPECT_EQ(EnglishText(held.warning),
              "normalised to -15.0 LUFS instead of -10.0 LUFS, so that the true peak stays under "
              "-1.0 dBTP");
    EXPECT_FALSE(held.replayGain);
    settings.ReplayGainOpt = REPLAYGAIN_WRITE;
    const LoudnessPlan silent = PlanLoudness(settings, LoudnessFigures{}, std::nullopt);
    EXPECT_EQ(silent.gainDb, 0.0);
    EXPECT_FALSE(silent.replayGain->trackGain);
}

}  // namespace
}  // namespace sonalto
