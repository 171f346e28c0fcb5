// How the window holds up under a large list and a long batch, measured on the window's own
// thread: a timer that should fire every 5 ms records the longest gap between two firings (the
// longest stall a user would feel), while
//   1. 10,000 files are added to the list (probing on the worker, rows appended on the window's
//      thread), and
//   2. 1,000 short WAV files convert to OGG from the window, timed against the same batch run by
//      the engine directly on one thread, as the command line runs it.
// Usage: window_responsiveness [FILES_FOR_THE_BATCH] (default 1000). Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "convert/batch.h"
#include "ui/look/app_style.h"
#include "ui/window/file_list_ctrl.h"
#include "ui/window/main_dlg.h"

namespace {

using sonalto::AppSettings;
using sonalto::ui::CMainDlg;

// The longest gap between ticks of a 5 ms timer on the window's thread while it runs.
class StallMeter {
  public:
    StallMeter() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0) longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double longestMs() const { return double(longest_) / 1e6; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 longest_ = 0;
};

// A short 16-bit stereo 44100 Hz WAV file: a quarter of a second of a tone.
void WriteShortWav(const std::string& path) {
    const uint32_t frames = 11025, bytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), put32(36 + bytes), out.write("WAVEfmt ", 8), put32(16), put16(1),
        put16(2), put32(44100), put32(44100 * 4), put16(4), put16(16), out.write("data", 4),
        put32(bytes);
    std::vector<int16_t> samples(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = int16_t(6000 * std::sin(i * 0.06));
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
}

// CPU time of the whole process (every thread), user and system.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class NoObserver : public sonalto::BatchObserver {
    void FileBegun(int32_t, const sonalto::BatchFile&) override {}
    void FileProgress(int32_t, uint64_t, uint64_t) override {}
    void FileFinished(int32_t, const sonalto::BatchFile&, const sonalto::FileResult&) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    sonalto::ui::SetUpApplication(application);
    const int batchFiles = argc > 1 ? std::atoi(argv[1]) : 1000;

    QTemporaryDir work;
    const std::string folder = work.path().toStdString();
    std::vector<std::string> sources;
    for (int i = 0; i < std::max(batchFiles, 1); ++i) {
        sources.push_back(folder + "/src/" + std::to_string(i) + ".wav");
    }
    QDir().mkpath(work.filePath("src"));
    for (const std::string& path : sources) WriteShortWav(path);

    // 1. 10,000 rows: the batch's files and empty-named copies of one of them.
    CMainDlg window{AppSettings(folder + "/settings.conf")};
    window.settings().BrowseOutputFolder = 0;
    window.settings().DestOutputFolderOpt = sonalto::OUTPUT_SPECIFIED_FOLDER;
    window.settings().DestSpecifiedFolder = folder + "/window";
    window.show();
    std::vector<std::string> listed;
    QDir().mkpath(work.filePath("many"));
    for (int i = 0; i < 10000; ++i) {
        const std::string path = folder + "/many/" + std::to_string(i) + ".wav";
        QFile::link(QString::fromStdString(sources[0]), QString::fromStdString(path));
        listed.push_back(path);
    }
    {
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        QSignalSpy added(&window, &CMainDlg::filesAdded);
        window.AddPaths(listed);
        added.wait(600000);
        std::printf(
            "add 10000 files: %d rows in %.2f s, longest stall of the window's thread "
            "%.1f ms\n",
            window.model().rowCount(), clock.elapsed() / 1000.0, meter.longestMs());
    }
    window.RemoveAll();

    // 2. The batch from the window, then by the engine directly.
    QSignalSpy added(&window, &CMainDlg::filesAdded);
    window.AddPaths(sources);
    added.wait(600000);
    double windowSeconds = 0;
    double windowCpu = 0;
    {
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = CpuSeconds();
        QSignalSpy finished(&window, &CMainDlg::batchFinished);
        window.ConvertAll(sonalto::FORMAT_OGG);
        finished.wait(3600000);
        windowSeconds = clock.elapsed() / 1000.0;
        windowCpu = CpuSeconds() - cpuBefore;
        std::printf(
            "convert %d files from the window: %.2f s (%.2f s of CPU), longest stall %.1f ms\n",
            batchFiles, windowSeconds, windowCpu, meter.longestMs());
    }
    AppSettings direct = window.settings();
    direct.DestSpecifiedFolder = folder + "/direct";
    const sonalto::BatchFiles files = sonalto::FilesOfAllRows(window.model().list());
    NoObserver quiet;
    sonalto::CancelFlag cancel;
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = CpuSeconds();
    sonalto::RunBatch(direct, files.files, sonalto::FORMAT_OGG, quiet, cancel);
    const double directSeconds = clock.elapsed() / 1000.0;
    const double directCpu = CpuSeconds() - cpuBefore;
    // Wall time here depends on how the file system writes back; CPU time is the steadier
    // measure of what the window adds.
    std::printf(
        "convert %d files with the engine alone: %.2f s (%.2f s of CPU); window / engine "
        "= %.2f in time, %.2f in CPU\n",
        batchFiles, directSeconds, directCpu, windowSeconds / directSeconds, windowCpu / directCpu);
    return 0;
}
