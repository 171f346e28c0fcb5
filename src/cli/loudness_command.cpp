/*
 * Measures the loudness of many files in parallel and prints the results in the order of the
 * expanded path list. RunLoudness expands folders, lets MeasureAll fill one slot per path, adds
 * album figures if asked, and only then prints. The path list and the results share their indexes
 * throughout, so neither may be reordered or filtered on its own.
 */
#include "cli/loudness_command.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "base/file_queries.h"
#include "cli/gather_sources.h"
#include "cli/interrupt.h"
#include "cli/json_text.h"
#include "convert/loudness_scan.h"
#include "filelist/file_probe.h"
#include "filelist/folder_search.h"
#include "tags/replay_gain_tags.h"

namespace sonalto::cli {
namespace {

// A file that could not be measured has no meter in `scanned`; its `figures` then keep their
// defaults and must not be printed. `album` is set only by AddAlbumFigures.
struct Measured {
    ScannedFile scanned;
    LoudnessFigures figures;
    std::optional<LoudnessFigures> album;
};

std::vector<std::string> ExpandFolders(const std::vector<std::string>& arguments) {
    std::vector<std::string> paths;
    for (const std::string& path : arguments) {
        // An empty argument is not looked up as a folder; it stays in the list, so it gets a
        // result of its own like any other path.
        if (!path.empty() && IsFolder(path)) {
            SearchFolder(paths, path);
        } else {
            paths.push_back(path);
        }
    }
    return paths;
}

// The probe comes first because ScanSource needs the format it finds. A failed probe gives a
// result without a meter that carries the reason, so the caller handles both kinds of failure
// alike.
ScannedFile Measure(const std::string& path, const AppSettings& settings) {
    const Probed probed = ProbeAudioFileWithReason(path);
    if (!probed.entry) {
        return ScannedFile{path, std::nullopt, Reason(ProbeFailureReason(path, probed.failure))};
    }
    ScannedFile scanned = ScanSource(probed.entry->format, path, settings, InterruptFlag());
    scanned.path = path;
    return scanned;
}

// Every file measured on `jobs` threads, each taking the next unmeasured file.
std::vector<Measured> MeasureAll(const std::vector<std::string>& paths, int jobs) {
    // Sized once and never resized while threads run: each thread writes only the elements whose
    // index it took, so no lock is needed.
    std::vector<Measured> measured(paths.size());
    const AppSettings settings;  // the sources as they are: front pair of a surround file
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The increment hands each index to one thread. The counter may run past the end: with 3
        // files and 2 threads it stops at 5, and the indexes 3 and 4 are simply not used.
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            measured[i].scanned = Measure(paths[i], settings);
            if (measured[i].scanned.meter) {
                measured[i].figures = measured[i].scanned.meter->Figures();
            }
        }
    };
    std::vector<std::jthread> workers;
    // Counts from 1 because the calling thread works too: 4 jobs start three threads, and 1 job
    // starts none.
    for (int j = 1; j < jobs; ++j) workers.emplace_back(work);
    work();
    return measured;
}

void AddAlbumFigures(const std::vector<std::string>& paths, std::vector<Measured>& measured) {
    const std::vector<std::size_t> albums = AlbumsOf(paths);
    // Album numbers count from 0, so {0, 0, 1} makes two albums.
    const std::size_t count =
        albums.empty() ? 0 : *std::max_element(albums.begin(), albums.end()) + 1;
    for (std::size_t album = 0; album < count; ++album) {
        // The meters are combined, not the finished figures, and they are pointed to in place, so
        // `measured` must not grow or move here. Files that failed are left out and get no album
        // figures.
        std::vector<LoudnessMeter*> meters;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (albums[i] == album && measured[i].scanned.meter) {
                meters.push_back(&*measured[i].scanned.meter);
            }
        }
        const LoudnessFigures figures = AlbumFigures(meters);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (albums[i] == album && measured[i].scanned.meter) measured[i].album = figures;
        }
    }
}

// Two decimals for dB and LU, six for a linear peak.
std::string Fixed(double value, bool linear = false) {
    char text[32];
    if (linear) {
        std::snprintf(text, sizeof text, "%.6f", value);
    } else {
        std::snprintf(text, sizeof text, "%.2f", value);
    }
    return text;
}

// JSON has no infinity or NaN, so these become null, as a missing value does.
std::string JsonNumber(std::optional<double> value, bool linear = false) {
    return value && std::isfinite(*value) ? Fixed(*value, linear) : "null";
}

// The gain that brings the file to the reference: with a reference of -18 LUFS, a file at -23 gets
// +5 dB. Without an integrated loudness there is no gain.
std::optional<double> GainOf(const LoudnessFigures& figures) {
    if (!figures.integrated) return std::nullopt;
    return kReplayGainReferenceLufs - *figures.integrated;
}

std::string JsonLine(const Measured& m) {
    std::string line = "{\"path\": " + JsonQuoted(m.scanned.path);
    if (!m.scanned.meter) {
        return line + ", \"error\": " + JsonQuoted(EnglishText(m.scanned.failure)) + "}";
    }
    line += ", \"loudness\": " + JsonNumber(m.figures.integrated);
    line += ", \"range\": " + JsonNumber(m.figures.range);
    line += ", \"truePeak\": " + JsonNumber(m.figures.TruePeakDb());
    line += ", \"trackGain\": " + JsonNumber(GainOf(m.figures));
    line += ", \"trackPeak\": " + JsonNumber(m.figures.truePeak, true);
    if (m.album) {
        line += ", \"albumGain\": " + JsonNumber(GainOf(*m.album));
        line += ", \"albumPeak\": " + JsonNumber(m.album->truePeak, true);
    }
    return line + "}";
}

// A missing value is shown like a non-finite one, so the column is never left empty.
std::string Text(std::optional<double> value, const char* unit) {
    if (!value || !std::isfinite(*value)) return std::string("-inf ") + unit;
    return Fixed(*value) + " " + unit;
}

// Writes six fields, or eight with album figures. Gains and peaks go through GainText and
// PeakText, not Fixed.
std::string PlainLine(const Measured& m) {
    const LoudnessFigures& f = m.figures;
    const std::optional<double> gain = GainOf(f);
    std::string line = m.scanned.path + "\t" + Text(f.integrated, "LUFS") + "\t" +
                       Text(f.range, "LU") + "\t" + Text(f.TruePeakDb(), "dBTP") + "\t" +
                       (gain ? GainText(*gain) : "-") + "\t" + PeakText(f.truePeak);
    if (m.album) {
        const std::optional<double> albumGain = GainOf(*m.album);
        line +=
            "\t" + (albumGain ? GainText(*albumGain) : "-") + "\t" + PeakText(m.album->truePeak);
    }
    return line;
}

}  // namespace

int RunLoudness(const LoudnessOptions& options) {
    const std::vector<std::string> paths = ExpandFolders(options.paths);
    // hardware_concurrency may return 0 when the number is not known; at least one job is used
    // then.
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    std::vector<Measured> measured = MeasureAll(paths, options.jobs.value_or(cores));
    // An interrupted run prints no figures at all, since some slots may hold scans that were cut
    // short.
    if (InterruptRequested()) return InterruptExitStatus();
    if (options.album) AddAlbumFigures(paths, measured);
    bool allMeasured = true;
    for (const Measured& m : measured) {
        allMeasured = allMeasured && m.scanned.meter.has_value();
        if (options.json) {
            std::printf("%s\n", JsonLine(m).c_str());
        } else if (m.scanned.meter) {
            std::printf("%s\n", PlainLine(m).c_str());
        } else {
            // Without JSON, failures go to standard error, so standard output holds only measured
            // files; JsonLine reports them in its own line instead.
            std::fprintf(stderr, "sonaltix-cli: %s: %s\n", m.scanned.path.c_str(),
                         EnglishText(m.scanned.failure).c_str());
        }
    }
    return allMeasured ? 0 : 1;
}

}  // namespace sonalto::cli
