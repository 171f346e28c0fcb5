#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "codecs/decoders/mp3_decoder.h"
#include "codecs/encoders/mp3_encoder.h"
#include "codecs/pcm_chunk.h"
#include "support/scratch_files.h"

// MP3 decoders on several threads at once, each with its own libmpg123 handle and no lock, must
// decode as one thread does. LAME fills tables for the whole process when its first encoder is
// set up; the encoding test starts that set-up on several threads at once, so it must run in a
// process that has not used LAME before (ctest runs every test alone). Each test compares with
// the same work done afterwards on one thread.

namespace sonalto {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 3 * kThreads;

// Layer II, free format, gapless VBR Layer III, and a rate change that runs the resampler.
const std::array<std::string, kThreads> kMp3Fixtures = {"layer2_twolame.mp3", "free_format.mp3",
                                                        "vbr_xing.mp3", "rate_switch.mp3"};

std::string Mp3Fixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/mp3/" + name;
}

// Runs `work(index)` on kThreads threads that start together.
template <typename Work>
void OnThreadsAtOnce(Work work) {
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&start, &work, i] {
            start.arrive_and_wait();
            work(i);
        });
    }
}

// Every decoded sample, left then right per frame; empty when the file does not open.
std::vector<int16_t> DecodeMp3(const std::string& path) {
    CMp3Decoder decoder;
    if (!decoder.Open(path)) return {};
    std::array<int16_t, kMaxChunkSamples> left{}, right{};
    std::vector<int16_t> samples;
    for (;;) {
        PcmChunk chunk{left.data(), right.data(), 0, 0};
        if (!decoder.Read(chunk) || chunk.count <= 0) return samples;
        samples.insert(samples.end(), left.begin(), left.begin() + chunk.count);
        if (decoder.channels() == 2) {
            samples.insert(samples.end(), right.begin(), right.begin() + chunk.count);
        }
    }
}

// One second of a 44100 Hz stereo tone encoded at 128 kbit/s; the file's bytes, empty when the
// encoder failed.
std::string EncodeTone(const std::string& path) {
    std::vector<int16_t> left(44100), right(44100);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(i * 0.0627)));
        right[i] = static_cast<int16_t>(std::lround(9000.0 * std::sin(i * 0.0311)));
    }
    CMp3Encoder encoder;
    if (!encoder.Open(path)) return {};
    encoder.SetInputSampleRate(44100);
    encoder.SetChannels(2);
    encoder.SetOutputSampleRate(44100);
    encoder.SetBitRate(128);
    if (!encoder.Start()) return {};
    for (std::size_t done = 0; done < left.size(); done += kMaxChunkSamples) {
        const auto count =
            static_cast<int32_t>(std::min<std::size_t>(kMaxChunkSamples, left.size() - done));
        if (!encoder.Encode(left.data() + done, right.data() + done, count)) return {};
    }
    if (!encoder.Close()) return {};
    return test::ReadFile(path);
}

TEST(Mp3DecoderThreads, DecodersOnSeveralThreadsDecodeAsOneThreadDoes) {
    // Each thread goes through every fixture a few times, starting with a different one.
    std::array<std::vector<std::vector<int16_t>>, kThreads> together;
    OnThreadsAtOnce([&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            together[t].push_back(DecodeMp3(Mp3Fixture(kMp3Fixtures[(t + round) % kThreads])));
        }
    });

    for (int f = 0; f < kThreads; ++f) {
        SCOPED_TRACE(kMp3Fixtures[f]);
        const std::vector<int16_t> alone = DecodeMp3(Mp3Fixture(kMp3Fixtures[f]));
        ASSERT_FALSE(alone.empty());
        for (int t = 0; t < kThreads; ++t) {
            for (int round = (f - t + kThreads) % kThreads; round < kRounds; round += kThreads) {
                EXPECT_EQ(together[t][round], alone) << "thread " << t << ", round " << round;
            }
        }
    }
}

TEST(LameThreads, EncodersOnSeveralThreadsEncodeAsOneThreadDoes) {
    const test::ScopedFolder folder;
    std::array<std::string, kThreads> together;
    OnThreadsAtOnce([&](int i) { together[i] = EncodeTone(folder / ("t" + std::to_string(i))); });

    const std::string alone = EncodeTone(folder / "alone");
    ASSERT_FALSE(alone.empty());
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(together[i], alone) << "thread " << i;
}

}  // namespace
}  // namespace sonalto
