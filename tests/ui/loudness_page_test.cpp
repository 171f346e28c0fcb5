#include <gtest/gtest.h>

#include "options_test_support.h"
#include "ui/options/opt_loudness_page.h"

namespace sonalto::ui {
namespace {

using test::Choose;
using test::SheetFixture;

// The page shows the stored choices, enables the level figures only with normalisation and
// album gains only where they count, and OK stores what it shows (the ceiling in tenths).
TEST(LoudnessPage, CarriesEveryChoiceBothWays) {
    SheetFixture f;
    f.settings.ReplayGainOpt = REPLAYGAIN_DROP;
    f.settings.NormalizeLufs = -23;
    f.settings.TruePeakCeiling = -20;
    f.settings.LastOptionsPage = COptSheet::kLoudnessPage;
    COptLoudnessPage& page = f.Open().loudnessPage();
    EXPECT_EQ(f.sheet->tabs().tabText(COptSheet::kLoudnessPage), "Loudness");
    EXPECT_EQ(page.replayGainList().currentText(), "Remove");
    EXPECT_FALSE(page.normalizeCheck().isChecked());
    EXPECT_FALSE(page.lufsBox().isEnabled());
    EXPECT_FALSE(page.albumGainsCheck().isEnabled());
    EXPECT_EQ(page.lufsBox().value(), -23);
    EXPECT_DOUBLE_EQ(page.ceilingBox().value(), -2.0);

    Choose(page.replayGainList(), REPLAYGAIN_WRITE);
    EXPECT_TRUE(page.albumGainsCheck().isEnabled());
    page.albumGainsCheck().setChecked(true);
    page.normalizeCheck().setChecked(true);
    EXPECT_TRUE(page.lufsBox().isEnabled());
    EXPECT_TRUE(page.ceilingBox().isEnabled());
    page.lufsBox().setValue(-14);
    page.ceilingBox().setValue(-1.5);
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.settings.ReplayGainOpt, REPLAYGAIN_WRITE);
    EXPECT_EQ(f.settings.ReplayGainAlbum, 1);
    EXPECT_EQ(f.settings.NormalizeLoudness, 1);
    EXPECT_EQ(f.settings.NormalizeLufs, -14);
    EXPECT_EQ(f.settings.TruePeakCeiling, -15);
}

}  // namespace
}  // namespace sonalto::ui
