// Broken files: truncated anywhere in or after the header, header fields set to absurd values,
// garbage. The reader must refuse them or end the stream early; the sanitizer build catches
// any read or write out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "codecs/wav/wav_reader.h"
#include "wav_test_support.h"

namespace sonalto {
namespace {

using test::ReadBytes;
using test::ScopedFolder;
using test::WavFixture;
using test::WriteBytes;

constexpr int kMaxCalls = 100000;

// One fixture per chunk reader.
const char* const kFixtures[] = {
    "pcm8_stereo.wav",  "pcm16_stereo.wav",       "pcm24_mono.wav",       "pcm32_stereo.wav",
    "float64_mono.wav", "pcm16_6ch.wav",          "alaw_stereo.wav",      "mulaw_mono.wav",
    "ima_stereo.wav",   "ima_mono.wav",           "ms_stereo.wav",        "ms_mono.wav",
    "gsm_mono.wav",     "mpeg_layer3_stereo.wav", "mpeg_layer2_mono.wav",
};

std::size_t DataPayloadOffset(const std::vector<uint8_t>& file) {
    const char tag[] = "data";
    const auto it = std::search(file.begin(), file.end(), tag, tag + 4);
    return it == file.end() ? file.size() : static_cast<std::size_t>(it - file.begin()) + 8;
}

// Opens, prepares and drains the file, checking the read contract on the way.
void ReadThrough(const std::string& path, const std::string& what) {
    CWavReader reader;
    if (!reader.Open(path) || !reader.PrepareRead()) return;
    ASSERT_TRUE(reader.outChannels == 1 || reader.outChannels == 2) << what;
    ASSERT_TRUE(
        IsDeliverableWidth(AudioFormat{reader.outChannels, 1, reader.outBits, reader.outFloating}))
        << what;
    // Room for a sample of any kind.
    std::vector<int32_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
    PcmChunk chunk{left.data(), right.data(), 0, 0};
    int calls = 0;
    // Count 0 ends the stream whatever the result says (MPEG data ends with success).
    for (; calls < kMaxCalls; ++calls) {
        reader.ReadChunk(chunk);
        if (chunk.count == 0) break;
        ASSERT_GT(chunk.count, 0) << what;
        ASSERT_LE(chunk.count, kMaxChunkSamples) << what;
    }
    EXPECT_LT(calls, kMaxCalls) << what << ": the stream never ended";
    EXPECT_EQ(chunk.count, 0) << what;
}

class WavBrokenInput : public testing::Test {
  protected:
    void Check(const std::vector<uint8_t>& bytes, const std::string& what) {
        WriteBytes(path_, bytes);
        ReadThrough(path_, what);
    }

    ScopedFolder dir_;
    std::string path_ = dir_ / "broken.wav";
};

TEST_F(WavBrokenInput, TruncatedAnywhere) {
    for (const char* name : kFixtures) {
        const std::vector<uint8_t> whole = ReadBytes(WavFixture(name));
        const std::size_t headerEnd = std::min(whole.size(), DataPayloadOffset(whole) + 80);
        std::vector<std::size_t> cuts;
        for (std::size_t cut = 0; cut <= headerEnd; ++cut) cuts.push_back(cut);
        cuts.insert(cuts.end(), {whole.size() / 2, whole.size() - 1});
        for (const std::size_t cut : cuts) {
            Check({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)},
                  std::string(name) + " cut at " + std::to_string(cut));
        }
    }
}

// Every 16-bit word of the header and of the first block header set to 0, 1 and 0xFFFF:
// zero and absurd sizes, channel counts, block sizes, samples per block, coefficient counts,
// predictor and step indices.
TEST_F(WavBrokenInput, AbsurdHeaderFields) {
    for (const char* name : kFixtures) {
        const std::vector<uint8_t> whole = ReadBytes(WavFixture(name));
        const std::size_t end = std::min(whole.size() - 1, DataPayloadOffset(whole) + 16);
        for (std::size_t offset = 4; offset < end; offset += 2) {
            for (const uint16_t value : {0x0000, 0x0001, 0xFFFF}) {
                std::vector<uint8_t> bytes = whole;
                bytes[offset] = static_cast<uint8_t>(value);
                bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
                Check(bytes, std::string(name) + " word at " + std::to_string(offset) + " = " +
                                 std::to_string(value));
            }
        }
    }
}

TEST_F(WavBrokenInput, GarbageIsRefused) {
    std::mt19937 random(20240601);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    using test::Bytes;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"noise", noise},
        {"text", Bytes().Text("this is not a wave file\n").Raw(noise)},
        {"RIFF then noise", Bytes().Text("RIFF").U32(16).Raw(noise)},
        {"RIFF WAVE then noise", Bytes().Text("RIFF").U32(16).Text("WAVE").Raw(noise)},
    };
    for (const auto& [what, bytes] : cases) {
        WriteBytes(path_, bytes);
        CWavReader reader;
        EXPECT_FALSE(reader.Open(path_)) << what;
    }
    CWavReader reader;
    EXPECT_FALSE(reader.Open(std::filesystem::temp_directory_path().string())) << "a folder";
    EXPECT_FALSE(reader.Open(dir_ / "missing.wav")) << "a missing file";
}

// A "data" size far beyond the file (0xFFFFFFFF, as a writer to a pipe leaves it): the length
// is what the file holds, and the stream delivers every sample that is there.
TEST_F(WavBrokenInput, DataSizeBeyondTheFileEndsAtTheFile) {
    std::vector<uint8_t> bytes = ReadBytes(WavFixture("pcm16_stereo.wav"));
    const std::size_t sizeField = DataPayloadOffset(bytes) - 4;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(sizeField), 4, 0xFF);
    WriteBytes(path_, bytes);
    CWavReader reader;
    ASSERT_TRUE(reader.Open(path_));
    EXPECT_EQ(reader.dataSize, bytes.size() - DataPayloadOffset(bytes));
    EXPECT_FALSE(reader.lengthStated);
    ASSERT_TRUE(reader.PrepareRead());
    const auto decoded = test::DrainReader(reader);
    EXPECT_EQ(decoded.samples, test::ReadSamples16(WavFixture("pcm16_stereo.s16")));
    EXPECT_EQ(decoded.samples.size(), std::size_t{reader.totalSamples} * 2);
    EXPECT_TRUE(reader.Warnings().empty());
    EXPECT_TRUE(decoded.endOfStream);
}

}  // namespace
}  // namespace sonalto
