/*
 * Computes track and album loudness for a batch before conversion. Files are grouped by album
 * number, and files already settled by their plan are left out. Albums go one after another, while
 * threads share out the files inside each. The meters of an album are then combined into one set
 * of figures, stored beside each file's own at its batch position.
 */
#include "convert/album_loudness.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "convert/loudness_scan.h"

namespace sonalto {
namespace {

// Measures the files `members` of one album on up to `jobs` threads.
std::vector<ScannedFile> MeasureAlbum(const AppSettings& settings,
                                      const std::vector<BatchFile>& files,
                                      const std::vector<std::size_t>& members,
                                      FormatCode targetFormat, const CancelFlag& cancel, int jobs) {
    // One slot per member up front: threads fill different elements, so no lock is needed.
    std::vector<ScannedFile> scanned(members.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each position to one thread, whichever is free next.
        for (std::size_t m = next++; m < members.size(); m = next++) {
            const BatchFile& file = files[members[m]];
            scanned[m] = ScanForTarget(file.format, targetFormat, file.sourcePath, settings,
                                       std::nullopt, cancel);
        }
    };
    std::vector<std::jthread> workers;
    // The calling thread works too, so 4 jobs and 3 files start 2 extra threads; jobs below 1
    // count as 1.
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), members.size());
    for (std::size_t w = 1; w < count; ++w) workers.emplace_back(work);
    work();
    return scanned;
}

}  // namespace

std::optional<MeasuredFiles> MeasureAlbumsAhead(const AppSettings& settings,
                                                const std::vector<BatchFile>& files,
                                                const std::vector<FilePlan>& plans,
                                                FormatCode targetFormat, const CancelFlag& cancel,
                                                int jobs) {
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const BatchFile& file : files) paths.push_back(file.sourcePath);
    const std::vector<std::size_t> albums = AlbumsOf(paths);
    // Album numbers start at 0: {0, 0, 1} gives 2 albums.
    const std::size_t albumCount =
        albums.empty() ? 0 : *std::max_element(albums.begin(), albums.end()) + 1;

    std::vector<std::vector<std::size_t>> members(albumCount);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!plans[i].outcome) members[albums[i]].push_back(i);
    }
    MeasuredFiles measured(files.size());
    for (const std::vector<std::size_t>& album : members) {
        if (album.empty()) continue;
        std::vector<ScannedFile> scanned =
            MeasureAlbum(settings, files, album, targetFormat, cancel, jobs);
        // Checked before any figures are used, since a cancelled scan may be incomplete.
        if (cancel.requested()) return std::nullopt;
        // These point into `scanned`, which must not be resized while they are used.
        std::vector<LoudnessMeter*> meters;
        for (ScannedFile& file : scanned) {
            if (file.meter) meters.push_back(&*file.meter);
        }
        const LoudnessFigures albumFigures = AlbumFigures(meters);
        for (std::size_t m = 0; m < album.size(); ++m) {
            if (!scanned[m].meter) continue;
            // With album {2, 5}, scanned[1] belongs to file 5.
            measured[album[m]] =
                FileMonitor::MeasuredLoudness{scanned[m].meter->Figures(), albumFigures};
        }
    }
    return measured;
}

}  // namespace sonalto
