/*
 * Decodes Ogg Vorbis fixtures with COggDecoder and compares the samples, value for value, with raw
 * reference files stored beside them. Reading goes on until a chunk comes back with a count of 0,
 * which together with the end flag marks a normal finish. Further tests cover the stream's
 * properties and comments, reopening one decoder object, and damaged files. The last test feeds
 * Utf8ToAnsi malformed text and uses the strict checker defined first to prove that its output is
 * well formed.
 */
#include "codecs/decoders/ogg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "codecs/processing/stereo_downmix.h"
#include "stream_test_support.h"

namespace sonalto {
namespace {

using namespace test;

// Strict check, unlike the lenient decoder it is used on: stray continuation bytes, cut sequences,
// overlong forms, surrogates and values above 0x10FFFF all fail. Empty text passes.
bool IsValidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        char32_t cp = 0;
        if (s[i] < 0x80) {
            length = 1, cp = s[i];
        } else if ((s[i] & 0xE0) == 0xC0) {
            length = 2, cp = s[i] & 0x1F;
        } else if ((s[i] & 0xF0) == 0xE0) {
            length = 3, cp = s[i] & 0x0F;
        } else if ((s[i] & 0xF8) == 0xF0) {
            length = 4, cp = s[i] & 0x07;
        } else {
            return false;
        }
        // Must precede the loop, which reads up to `length` - 1 bytes beyond the lead byte.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Smallest value that needs a sequence of the given length, indexed by that length. C1 81
        // decodes to 0x41, below the 0x80 for two bytes, and is refused as overlong.
        const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

struct OggCase {
    const char* file;
    int channels;
    int sampleRate;
    // Upper bound for the count of a single Read, in samples per channel.
    int maxPerRead;
};

// GoogleTest finds this overload through the namespace of OggCase and prints the file name instead
// of the raw bytes of the struct.
void PrintTo(const OggCase& c, std::ostream* os) {
    *os << c.file;
}

class OggReference : public testing::TestWithParam<OggCase> {};

// At most two channels are delivered, however many the stream has, while `channels` still reports
// the stream's own number.
TEST_P(OggReference, DecodesTheFirstTwoChannelsExactlyLikeTheReferenceDecoder) {
    const OggCase& c = GetParam();
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(StreamFixture(c.file)));
    EXPECT_EQ(decoder.channels, c.channels);
    EXPECT_EQ(decoder.sampleRate, c.sampleRate);
    EXPECT_EQ(decoder.version, 0);

    const int delivered = std::min(c.channels, 2);
    // The right buffer starts with a marker value, so that a mono stream writing even silence into
    // it is noticed.
    std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples, 0x5A5A);
    std::vector<int16_t> ours;
    uint64_t total = 0;
    PcmChunk chunk{left.data(), right.data(), 0, 0};
    // The limit stops a decoder that never reports its end from hanging the test. `chunk` lives
    // outside the loop because the end flag of the last read is checked afterwards.
    for (int reads = 0; reads < 10000; ++reads) {
        chunk = PcmChunk{left.data(), right.data(), 0, 0};
        ASSERT_TRUE(decoder.Read(chunk));
        if (chunk.count == 0) break;
        ASSERT_LE(chunk.count, c.maxPerRead);
        total += chunk.count;
        for (int32_t i = 0; i < chunk.count; ++i) {
            ours.push_back(left[i]);
            if (delivered == 2) ours.push_back(right[i]);
        }
    }
    EXPECT_EQ(chunk.endOfStream, 1);
    // Both totals count samples per channel, so a stereo file puts twice as many values into
    // `ours`.
    EXPECT_EQ(total, decoder.totalSamples);
    if (c.channels == 1) {
        EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](int16_t v) { return v == 0x5A5A; }))
            << "a mono stream wrote the right buffer";
    }

    // The reference holds every channel interleaved in Vorbis order; keep the front left and
    // front right of each frame (channels 0 and 2 of 5.1, where the centre is channel 1).
    const std::vector<int16_t> reference =
        ReadSamples16(StreamFixture(std::string(c.file) + ".raw"));
    const auto [frontLeft, frontRight] = VorbisFrontPair(c.channels);
    std::vector<int16_t> expected;
    // Steps by whole frames and ignores an incomplete one at the end. With six channels the second
    // frame starts at 6, and its front pair is read from 6 and 8.
    for (size_t frame = 0; frame + c.channels <= reference.size(); frame += c.channels) {
        expected.push_back(reference[frame + frontLeft]);
        if (delivered == 2) expected.push_back(reference[frame + frontRight]);
    }
    // Without this, a missing reference and a decoder that delivers nothing would compare as
    // equal.
    ASSERT_FALSE(expected.empty());
    // Compared inside EXPECT_TRUE so that a mismatch reports two sizes instead of printing the
    // sample vectors.
    EXPECT_TRUE(ours == expected) << "decoded " << ours.size() << " values, reference "
                                  << expected.size();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OggReference,
                         testing::Values(OggCase{"stereo_44100.ogg", 2, 44100, 1024},
                                         OggCase{"mono_22050.ogg", 1, 22050, 1152},
                                         OggCase{"six_channel_8000.ogg", 6, 8000, 341},
                                         OggCase{"clipping_44100.ogg", 2, 44100, 1024}),
                         [](const auto& test) {
                             // A test name may not contain a dot, so the extension is cut off:
                             // "stereo_44100.ogg" becomes "stereo_44100".
                             std::string name = test.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(OggDecoder, PropertiesAndCommentsOfAStereoFile) {
    COggDecoder decoder;
    ASSERT_TRUE(decoder.Open(StreamFixture("stereo_44100.ogg")));
    EXPECT_EQ(decoder.bitrateNominal, 128000);
    // A quarter of a second: 11025 samples per channel at 44100 Hz.
    EXPECT_EQ(decoder.totalSamples, 11025u);
    EXPECT_NE(decoder.vendor.find("Xiph.Org"), std::string::npos);

    ASSERT_EQ(decoder.comments.size(), 3u);
    EXPECT_EQ(decoder.comments[0], "TITLE=Caf\xC3\xA9");
    EXPECT_EQ(decoder.comments[1], "ARTIST=\xC3\x9Cnal");
    // 2000 bytes of three-byte characters: the first 1023 bytes end one byte into a
    // character, which is dropped rather than split.
    const std::string& longComment = decoder.comments[2];
    // "COMMENT=" takes 8 bytes and leaves 1015 of the 1023. They hold 338 whole characters of
    // three bytes, 1014 in all, so 8 + 1014 = 1022.
    EXPECT_EQ(longComment.size(), 1022u);
    EXPECT_EQ(longComment.substr(0, 11), "COMMENT=\xE2\x82\xAC");
    EXPECT_TRUE(IsValidUtf8(longComment));
}

TEST(OggDecoder, RefusesWhatIsNotVorbisAndReopensCleanly) {
    COggDecoder decoder;
    // Opened successfully first, so that there are values for the failed open to clear.
    ASSERT_TRUE(decoder.Open(StreamFixture("stereo_44100.ogg")));
    ASSERT_FALSE(decoder.comments.empty());

    // A failed open leaves the closed values.
    EXPECT_FALSE(decoder.Open(StreamFixture("joint_stereo_44100.mp3")));
    for (int32_t value : {decoder.version, decoder.channels, decoder.sampleRate,
                          decoder.bitrateUpper, decoder.bitrateNominal, decoder.bitrateLower}) {
        EXPECT_EQ(value, -1);
    }
    EXPECT_TRUE(decoder.comments.empty());
    EXPECT_TRUE(decoder.vendor.empty());
    EXPECT_EQ(decoder.totalSamples, 0u);

    // The second Open follows with no Close between them: opening replaces whatever stream was
    // open before.
    ASSERT_TRUE(decoder.Open(StreamFixture("stereo_44100.ogg")));
    ASSERT_TRUE(decoder.Open(StreamFixture("mono_22050.ogg")));
    EXPECT_TRUE(decoder.comments.empty());  // the second file has none of the first's
    EXPECT_EQ(decoder.channels, 1);
}

TEST(OggDecoder, BrokenInputIsRefusedOrEndsEarly) {
    ScopedFolder dir;
    const std::vector<uint8_t> good = ReadBytes(StreamFixture("stereo_44100.ogg"));
    std::vector<uint8_t> corrupted = good;
    // XOR with a non-zero value changes each of the 400 bytes for certain. The range stays inside
    // the file as long as the fixture has 800 bytes or more.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 400; ++i) corrupted[i] ^= 0xA5;
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<uint8_t> noise(20000);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // True permits opening but does not demand it; false means that Open must fail.
        bool mayOpen;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"capture_pattern_only", {'O', 'g', 'g', 'S'}, false},
        {"headers_cut", {good.begin(), good.begin() + 200}, false},
        {"noise", noise, false},
        {"mp3_renamed", ReadBytes(StreamFixture("stereo_22050.mp3")), false},
        {"truncated_half", {good.begin(), good.begin() + good.size() / 2}, true},
        {"corrupted_middle", corrupted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string(c.name) + ".ogg");
        WriteBytes(path, c.bytes);
        COggDecoder decoder;
        const bool opened = decoder.Open(path);
        if (!c.mayOpen) {
            EXPECT_FALSE(opened);
        }
        if (opened) {
            const DecodedStream decoded = DecodeAll(decoder, 2, 1000);
            // Damage after a successful open must look like an ordinary end of stream, not like a
            // failed read.
            EXPECT_TRUE(decoded.lastResult);
            EXPECT_EQ(decoded.endOfStream, 1);
        }
    }
}

TEST(Utf8ToAnsi, LenientDecodeGivesValidUtf8) {
    struct Case {
        std::string in;
        // No value means that nothing was left to return; an empty string is not used for that.
        std::optional<std::string> out;
    };
    // Malformed input is decoded by its bits where possible: C3 29 gives 0xC0 | 0x29 = 0xE9, the e
    // acute. The surrogates 0xD83D and 0xDE00 join into 0x1F600, whereas a lone one turns into
    // U+FFFD.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"abc\xE2", "abc"},  // three-byte sequence cut short by the end
        {"ab\xC3", "ab"},    // two-byte sequence cut short
        {"a\xE2\x82", "a"},
        {"\xC3\x29", "\xC3\xA9"},                          // continuation bits taken as they are
        {"\xC1\x81", "A"},                                 // overlong forms decode to their value
        {"\xED\xA0\x80x", "\xEF\xBF\xBDx"},                // lone high surrogate
        {"\xED\xB0\x80", "\xEF\xBF\xBD"},                  // lone low surrogate
        {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},  // a pair joins into one character
        {std::string("a\0b", 3), "a"},                     // the text ends at a zero byte
        {"", std::nullopt},
        {"\xE2", std::nullopt},
        {"\xC0\x80", std::nullopt},  // an overlong zero ends the text at once
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToAnsi(c.in), c.out) << testing::PrintToString(c.in);
    }

    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 24, '\0');
        // Yields 1 to 255 and never 0, since a zero byte would end the text early and leave the
        // rest untested.
        for (char& ch : text) ch = static_cast<char>(random() % 255 + 1);
        const std::optional<std::string> result = Utf8ToAnsi(text);
        // No value is a valid outcome for random bytes, so the checks apply to returned text
        // alone.
        if (result) {
            EXPECT_FALSE(result->empty());
            EXPECT_TRUE(IsValidUtf8(*result)) << testing::PrintToString(text);
        }
    }
}

}  // namespace
}  // namespace sonalto
