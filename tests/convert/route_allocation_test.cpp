#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "convert/routes.h"
#include "route_support.h"

// Counts the C++ allocations of this test program while a test asks for it.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// The replacements are never inlined: GCC at -O2 would otherwise see the std::free of an inlined
// delete meet a pointer from operator new and report a mismatch (-Wmismatched-new-delete) that
// cannot happen, since every new and delete of the program is one of these.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace sonalto {
namespace {

using test::ScopedFolder;
using test::WriteFile;

// Takes the progress without keeping it, so that the only allocations counted are the route's.
class QuietMonitor : public FileMonitor {
  public:
    void Progress(uint64_t, uint64_t) override {}
    bool cancelled() const override { return false; }
};

// A 16-bit stereo WAV file of a tone, `seconds` long.
void WriteTone(const std::string& path, int seconds) {
    const uint32_t rate = 44100, frames = rate * uint32_t(seconds), dataBytes = frames * 4;
    std::string bytes = "RIFF____WAVEfmt ";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += char(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v) {
        bytes += char(v);
        bytes += char(v >> 8);
    };
    put32(16), put16(1), put16(2), put32(rate), put32(rate * 4), put16(4), put16(16);
    bytes += "data";
    put32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = int16_t(8000 * std::sin(i * 0.0627));
        put16(uint16_t(v)), put16(uint16_t(-v));
    }
    const uint32_t riff = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = char(riff >> (8 * i));
    WriteFile(path, bytes);
}

long AllocationsToConvert(const std::string& source, const std::string& target,
                          const AppSettings& settings) {
    QuietMonitor monitor;
    gAllocations = 0;
    gCounting = true;
    const int result = ConvertWavToOgg(settings, source, target, monitor);
    gCounting = false;
    EXPECT_EQ(result, 1);
    return gAllocations;
}

// The chunk loop allocates nothing per chunk: a file four times longer costs the same number of
// allocations. Both files have more than 100 chunks, so both show each percentage once.
TEST(RouteAllocations, DoNotGrowWithTheFileLength) {
    ScopedFolder folder;
    WriteTone(folder / "five.wav", 5);
    WriteTone(folder / "many.wav", 20);  // a name of equal length: equal path texts
    AppSettings direct;
    AppSettings resampled;  // through the resampler, stereo to mono
    resampled.AutoDestOGGEncodingParam = 0;
    resampled.OGGSampleRate = 48000;
    resampled.OGGChannels = 1;
    resampled.OGGBitRate = 64000;
    for (const AppSettings* settings : {&direct, &resampled}) {
        const std::string tag = settings == &direct ? "direct" : "resampled";
        const long shortFile =
            AllocationsToConvert(folder / "five.wav", folder / (tag + "-1.ogg"), *settings);
        const long longFile =
            AllocationsToConvert(folder / "many.wav", folder / (tag + "-2.ogg"), *settings);
        EXPECT_EQ(longFile, shortFile) << tag;
    }
}

}  // namespace
}  // namespace sonalto
