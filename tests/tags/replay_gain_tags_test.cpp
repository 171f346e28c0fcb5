#include "tags/replay_gain_tags.h"

#include <gtest/gtest.h>

namespace sonalto {
namespace {

TEST(ReplayGainTags, GainAndPeakTextsParseBack) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"-7.50 dB", -7.5},     {"+2.31 dB", 2.31},   {" -0.5", -0.5},    {"3", 3.0},
        {"0.988553", 0.988553}, {"dB", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GainNumber(c.text), c.number) << c.text;
    EXPECT_EQ(GainText(-7.5), "-7.50 dB");
    EXPECT_EQ(GainText(2.314), "+2.31 dB");
    EXPECT_EQ(GainText(-0.001), "+0.00 dB");
    EXPECT_EQ(PeakText(0.5), "0.500000");
}

// +6.02 dB (a level of 200 %): each gain 6.02 dB lower, each peak doubled but kept at full
// scale, an unreadable value dropped, every other comment untouched; keys in any case.
TEST(ReplayGainTags, LevelChangeMovesEveryGainAndPeak) {
    VorbisComments comments{"TITLE=x",
                            "replaygain_track_gain=-7.50 dB",
                            "REPLAYGAIN_TRACK_PEAK=0.25",
                            "REPLAYGAIN_ALBUM_GAIN=-8.25 dB",
                            "REPLAYGAIN_ALBUM_PEAK=0.7",
                            "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB",
                            "REPLAYGAIN_ALBUM_GAIN=loud"};
    ShiftReplayGain(comments, 6.0);
    EXPECT_EQ(comments,
              (VorbisComments{"TITLE=x", "replaygain_track_gain=-13.50 dB",
                              "REPLAYGAIN_TRACK_PEAK=0.498816", "REPLAYGAIN_ALBUM_GAIN=-14.25 dB",
                              "REPLAYGAIN_ALBUM_PEAK=1.000000",
                              "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"}));

    FullTag tag;
    tag.Add("REPLAYGAIN_TRACK_GAIN", "+1.00 dB");
    tag.Add("REPLAYGAIN_TRACK_PEAK", "1.2");  // a true peak over full scale scales on
    tag.Add("REPLAYGAIN_ALBUM_GAIN", "?");
    ShiftReplayGain(tag, -6.0);
    EXPECT_EQ(tag.Text("REPLAYGAIN_TRACK_GAIN"), "+7.00 dB");
    EXPECT_EQ(tag.Text("REPLAYGAIN_TRACK_PEAK"), "0.601425");
    EXPECT_EQ(tag.fields.count("REPLAYGAIN_ALBUM_GAIN"), 0U);
}

TEST(ReplayGainTags, SetReplacesAndDropRemovesEveryField) {
    VorbisComments comments{"REPLAYGAIN_TRACK_GAIN=-1.00 dB", "ARTIST=a",
                            "REPLAYGAIN_REFERENCE_LOUDNESS=89.0 dB"};
    SetReplayGain(comments, ReplayGainValues{-3.456, 0.9, std::nullopt, std::nullopt});
    EXPECT_EQ(comments, (VorbisComments{"ARTIST=a", "REPLAYGAIN_TRACK_GAIN=-3.46 dB",
                                        "REPLAYGAIN_TRACK_PEAK=0.900000",
                                        "REPLAYGAIN_REFERENCE_LOUDNESS=-18.00 LUFS"}));
    DropReplayGain(comments);
    EXPECT_EQ(comments, VorbisComments{"ARTIST=a"});

    FullTag tag;
    tag.Add("REPLAYGAIN_ALBUM_PEAK", "0.5");
    SetReplayGain(tag, ReplayGainValues{1.0, 0.5, 2.0, 0.75});
    EXPECT_EQ(tag.Text("REPLAYGAIN_ALBUM_GAIN"), "+2.00 dB");
    EXPECT_EQ(tag.Values("REPLAYGAIN_ALBUM_PEAK"), std::vector<std::string>{"0.750000"});
    DropReplayGain(tag);
    EXPECT_TRUE(tag.Empty());
}

}  // namespace
}  // namespace sonalto
