// One WAV file converted to OGG through the whole route (reader, level change, encoder,
// temporary target, rename), for one minute and for one hour of 44100 Hz stereo. The counters
// give the process's peak resident memory and the allocations per chunk, the libraries' own
// included. Run each length in its own process so that the peak belongs to it alone:
//   sonalto_bench --benchmark_filter='WavToOggRoute/60/'
//   sonalto_bench --benchmark_filter='WavToOggRoute/3600/'
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "codecs/pcm_chunk.h"
#include "convert/file_monitor.h"
#include "convert/routes.h"

namespace sonalto::bench {
namespace {

constexpr uint32_t kRate = 44100;

class SilentMonitor : public FileMonitor {
  public:
    void Progress(uint64_t, uint64_t) override {}
    bool cancelled() const override { return false; }
};

// Writes a 16-bit stereo WAV file of two tones, `seconds` long, a second at a time.
bool WriteToneFile(const std::string& path, uint32_t seconds) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const uint32_t dataBytes = kRate * 4 * seconds;
    std::vector<uint8_t> header = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                                   'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   2,   0};
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) header.push_back(uint8_t(v >> (8 * i)));
    };
    put32(kRate);
    put32(kRate * 4);
    header.insert(header.end(), {4, 0, 16, 0, 'd', 'a', 't', 'a'});
    put32(dataBytes);
    const uint32_t riff = dataBytes + 36;
    for (int i = 0; i < 4; ++i) header[4 + i] = uint8_t(riff >> (8 * i));
    std::fwrite(header.data(), 1, header.size(), file);
    std::vector<int16_t> second(kRate * 2);
    for (uint32_t i = 0; i < kRate; ++i) {
        const double t = double(i) / kRate;
        second[2 * i] = int16_t(8000 * std::sin(2 * M_PI * 440 * t));
        second[2 * i + 1] = int16_t(8000 * std::sin(2 * M_PI * 660 * t));
    }
    bool ok = true;
    for (uint32_t s = 0; s < seconds && ok; ++s) {
        ok = std::fwrite(second.data(), 2, second.size(), file) == second.size();
    }
    return std::fclose(file) == 0 && ok;
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void WavToOggRoute(benchmark::State& state) {
    const auto seconds = static_cast<uint32_t>(state.range(0));
    char folderPattern[] = "/tmp/sonalto-bench-XXXXXX";
    const std::string folder = ::mkdtemp(folderPattern);
    const std::string source = folder + "/tone.wav";
    const std::string target = folder + "/tone.ogg";
    if (!WriteToneFile(source, seconds)) {
        state.SkipWithError("cannot write the source file");
        return;
    }
    const double peakBefore = PeakResidentMiB();
    AppSettings settings;
    SilentMonitor monitor;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        const bool converted = ConvertWavToOgg(settings, source, target, monitor);
        allocations += AllocationCount() - before;
        if (!converted) state.SkipWithError("conversion failed");
        ::unlink(target.c_str());
    }
    const double chunks = double(kRate) * seconds / kMaxChunkSamples;
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
    state.counters["peak_rss_before_MiB"] = peakBefore;
    state.counters["allocations_per_chunk"] = double(allocations) / state.iterations() / chunks;
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(double(seconds) * state.iterations(), benchmark::Counter::kIsRate);
    ::unlink(source.c_str());
    ::rmdir(folder.c_str());
}

BENCHMARK(WavToOggRoute)->Arg(60)->Arg(3600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sonalto::bench
