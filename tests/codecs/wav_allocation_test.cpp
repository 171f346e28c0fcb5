// The WAV reader and writer allocate their buffers once; the chunk loops allocate nothing.
// Allocations are counted through the address sanitizer's allocation hooks, so the check runs
// in the sanitizer build (the one the test suite uses) and is skipped elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "codecs/wav/wav_reader.h"
#include "codecs/wav/wav_writer.h"
#include "wav_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#define SONALTO_COUNTS_ALLOCATIONS 1
#endif

namespace sonalto {
namespace {

#ifdef SONALTO_COUNTS_ALLOCATIONS
std::atomic<long> allocations{0};
void CountAllocation(const volatile void*, std::size_t) {
    ++allocations;
}
void IgnoreFree(const volatile void*) {}
const bool hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &IgnoreFree) != 0;
#endif

// Allocations made while `body` runs.
template <typename Body>
long AllocationsDuring(Body body) {
#ifdef SONALTO_COUNTS_ALLOCATIONS
    const long before = allocations.load();
    body();
    return allocations.load() - before;
#else
    body();
    return 0;
#endif
}

bool CountsAllocations() {
#ifdef SONALTO_COUNTS_ALLOCATIONS
    return hooksInstalled;
#else
    return false;
#endif
}

class WavChunkLoop : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!CountsAllocations()) GTEST_SKIP() << "allocations are counted in the sanitizer build";
    }
};

TEST_P(WavChunkLoop, ReaderAllocatesNothingPerChunk) {
    CWavReader reader;
    ASSERT_TRUE(reader.Open(test::WavFixture(GetParam())));
    ASSERT_TRUE(reader.PrepareRead());
    // Room for a chunk of any sample kind.
    std::vector<int32_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
    PcmChunk chunk{left.data(), right.data(), 0, 0};
    ASSERT_TRUE(reader.ReadChunk(chunk));  // the first read may set up the stream's buffer
    int calls = 0;
    const long made = AllocationsDuring([&] {
        // Count 0 ends the stream (MPEG data ends with a success result).
        for (; calls < 100000; ++calls) {
            reader.ReadChunk(chunk);
            if (chunk.count == 0) break;
        }
    });
    EXPECT_GT(calls, 0);
    EXPECT_EQ(made, 0);
}

// MPEG data is left out: libmp3lame's decoder copies every block of input it is fed into
// buffers of its own, which it allocates; nothing on our side of that call allocates.
INSTANTIATE_TEST_SUITE_P(ChunkReaders, WavChunkLoop,
                         testing::Values("pcm8_stereo.wav", "pcm16_stereo.wav", "pcm24_mono.wav",
                                         "float32_stereo.wav", "alaw_stereo.wav", "ima_stereo.wav",
                                         "ms_stereo.wav", "gsm_mono.wav"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             std::string name = test.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(WavWriterChunkLoop, AllocatesNothingPerChunk) {
    if (!CountsAllocations()) GTEST_SKIP() << "allocations are counted in the sanitizer build";
    test::ScopedFolder dir;
    CWavWriter writer;
    ASSERT_TRUE(writer.Create(dir / "out.wav", 1, 16, 8000));
    std::vector<int16_t> left(kMaxChunkSamples, 3), right(kMaxChunkSamples, -3);
    const long made = AllocationsDuring([&] {
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(writer.Write16(left.data(), right.data(), 1152));
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(writer.Close());
}

}  // namespace
}  // namespace sonalto
