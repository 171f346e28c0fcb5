// List work of adding files: path normalisation, the duplicate test, row texts and the path
// index, with probing replaced by a fixed entry so no file is opened.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "filelist/file_list_model.h"

namespace sonalto {
namespace {

std::optional<FileEntry> FixedProbe(const std::string& path) {
    FileEntry entry;
    entry.sourcePath = path;
    entry.format = FORMAT_OGG;
    entry.channels = 2;
    entry.sampleRate = 44100;
    entry.bitRate = 128;
    entry.totalSamples = 44100 * 185;
    return entry;
}

std::vector<std::string> Paths(const char* folder, int count) {
    std::vector<std::string> paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths.push_back(std::string("/home/user/Music/") + folder + "/Track " + std::to_string(i) +
                        ".ogg");
    return paths;
}

// Adding n new files to a list that already holds n rows.
void AddNewFilesToAFullList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::string> existing = Paths("Old", n);
    const std::vector<std::string> added = Paths("New", n);
    for (auto _ : state) {
        state.PauseTiming();
        FileListModel list(FixedProbe);
        for (const std::string& path : existing) list.ProbeFile(path);
        state.ResumeTiming();
        for (const std::string& path : added) list.ProbeFile(path);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(AddNewFilesToAFullList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Adding n files that are all already listed (a folder added twice).
void AddDuplicates(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::string> paths = Paths("Same", n);
    FileListModel list(FixedProbe);
    for (const std::string& path : paths) list.ProbeFile(path);
    for (auto _ : state) {
        for (const std::string& path : paths) list.ProbeFile(path);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(AddDuplicates)->Arg(10000)->Unit(benchmark::kMillisecond);

// Sorting 20,000 rows by a number column.
void SortByBitRate(benchmark::State& state) {
    FileListModel list(FixedProbe);
    int i = 0;
    for (const std::string& path : Paths("Sort", 20000)) {
        std::optional<FileEntry> entry = FixedProbe(path);
        entry->bitRate = (i++ * 7919) % 320;
        list.InsertEntryRow(*entry);
    }
    for (auto _ : state) list.SortByColumn(COLUMN_BIT_RATE);
}
BENCHMARK(SortByBitRate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sonalto
