// Closing the window while a long batch is still being planned: planning creates the target
// folders and probes each one with a file, so a batch of 10,000 files in as many folders takes
// a while before the first file converts. `PlanWholeBatch` times planning to the end (what a
// cancel had to wait for while planning did not look at it); `CancelDuringPlanning` times from
// the cancel, given 20 ms into planning, to the return of the batch.
//   sonalto_bench --benchmark_filter='Planning|PlanWhole'
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "convert/batch.h"
#include "convert/batch_plan.h"

namespace sonalto::bench {
namespace {

constexpr int kFiles = 10000;
constexpr int kFilesPerFolder = 10;

class IgnoringObserver : public BatchObserver {
  public:
    void FileBegun(int32_t, const BatchFile&) override {}
    void FileProgress(int32_t, uint64_t, uint64_t) override {}
    void FileFinished(int32_t, const BatchFile&, const FileResult&) override {}
};

// Sources in 1,000 folders (they need not exist to be planned); targets under `root`/out,
// mirroring the source folders.
struct LongBatch {
    std::string root;
    AppSettings settings;
    std::vector<BatchFile> files;

    LongBatch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plan-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
        settings.DestSpecifiedFolder = root + "/out";
        settings.CreateDirs = 1;
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = root + "/src/d" + std::to_string(i / kFilesPerFolder) + "/f" +
                                     std::to_string(i) + ".ogg";
            files.push_back(BatchFile{i, path, FORMAT_OGG, 0, {}});
        }
    }
    ~LongBatch() { std::filesystem::remove_all(root); }
    void ClearTargets() const { std::filesystem::remove_all(root + "/out"); }
};

void PlanWholeBatch(benchmark::State& state) {
    const LongBatch batch;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const auto plans = PlanBatch(batch.settings, batch.files, FORMAT_WAV, DefaultRoutes());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        benchmark::DoNotOptimize(plans.data());
        batch.ClearTargets();
    }
}
BENCHMARK(PlanWholeBatch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void CancelDuringPlanning(benchmark::State& state) {
    const LongBatch batch;
    for (auto _ : state) {
        CancelFlag cancel;
        IgnoringObserver observer;
        std::thread run(
            [&] { ConvertBatch(batch.settings, batch.files, FORMAT_WAV, observer, cancel); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto begin = std::chrono::steady_clock::now();
        cancel.Request();
        run.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        batch.ClearTargets();
    }
}
BENCHMARK(CancelDuringPlanning)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sonalto::bench
