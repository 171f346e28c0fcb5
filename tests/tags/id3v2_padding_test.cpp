#include "tags/id3v2_padding.h"

#include <gtest/gtest.h>

#include <array>

#include "tags/id3v2.h"
#include "tags/replay_gain_tags.h"

namespace sonalto {
namespace {

FullTag GainTag(double gain) {
    FullTag tag{{{"TITLE", {"Caf\xC3\xA9"}}, {"ARTIST", {"Zo\xC3\xAB"}}}};
    SetReplayGain(tag, ReplayGainValues{gain, 0.5, std::nullopt, std::nullopt});
    return tag;
}

// A tag with the widest gain, then the measured one fitted into its bytes: in both versions it
// reads back as built, takes exactly the old size and states it; a tag whose frames need more
// room than it is given, and bytes that are no walkable tag, give nothing.
TEST(Id3v2Padding, FitsTheMeasuredTagIntoTheRoomOfThePlaceholder) {
    for (const int version : {kId3v2Version3, kId3v2Version4}) {
        const std::vector<uint8_t> placeholder = BuildId3v2(GainTag(-99.99), version);
        const std::vector<uint8_t> measured = BuildId3v2(GainTag(1.5), version);
        ASSERT_FALSE(placeholder.empty());
        const auto sized = Id3v2OfSize(measured, placeholder.size());
        ASSERT_TRUE(sized.has_value()) << version;
        EXPECT_EQ(sized->size(), placeholder.size());
        std::array<uint8_t, kId3v2HeaderSize> header{};
        std::copy_n(sized->begin(), header.size(), header.begin());
        EXPECT_EQ(Id3v2TagSize(header), placeholder.size());
        EXPECT_EQ(ParseId3v2(*sized), ParseId3v2(measured)) << version;
        EXPECT_EQ(ParseId3v2(*sized)->Values("REPLAYGAIN_TRACK_GAIN"),
                  std::vector<std::string>{"+1.50 dB"});

        EXPECT_FALSE(Id3v2OfSize(measured, 20).has_value());
    }
    std::vector<uint8_t> broken = BuildId3v2(GainTag(1.5));
    broken[14] = 0x7F;  // the first frame's size now runs far past the tag
    EXPECT_FALSE(Id3v2OfSize(broken, broken.size() + 100).has_value());
    EXPECT_FALSE(Id3v2OfSize({'T', 'A', 'G'}, 128).has_value());
}

}  // namespace
}  // namespace sonalto
