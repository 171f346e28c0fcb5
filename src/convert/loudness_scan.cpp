/*
 * Measures loudness by decoding a file and pumping its PCM into a sink that feeds a meter instead
 * of an encoder. Each public scan builds a monitor, settles the target format and level factor,
 * and hands over to one shared routine. That routine opens the source, picks the PCM to measure
 * in, runs the chunk loop and returns either the filled meter or a reason. A separate helper
 * groups paths by folder for album figures.
 */
#include "convert/loudness_scan.h"

#include <map>

#include "base/path_text.h"
#include "convert/chunk_loop.h"
#include "convert/file_monitor.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"
#include "convert/target_format.h"

namespace sonalto {
namespace {

// A sink that measures what it is given and writes nothing.
class MeterSink : public PcmSink {
  public:
    explicit MeterSink(const AudioFormat& format) : format_(format), meter_(format) {}
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        return meter_.Add(left, right, count);
    }
    bool Finish() override { return true; }
    std::string WriteFailure() const override { return "the loudness meter refused the samples"; }
    LoudnessMeter& meter() { return meter_; }

  private:
    AudioFormat format_;
    LoudnessMeter meter_;
};

// Stops the scan on a cancel flag, or on the cancel of the conversion it measures for.
class ScanMonitor : public FileMonitor {
  public:
    explicit ScanMonitor(const CancelFlag& cancel) : cancel_(&cancel) {}
    explicit ScanMonitor(const FileMonitor& conversion) : conversion_(&conversion) {}
    void Progress(uint64_t, uint64_t) override {}
    // Each constructor sets exactly one of the two pointers, and the conversion is followed
    // without a null check when there is no flag. Both are borrowed, so they must outlive the
    // scan.
    bool cancelled() const override {
        return cancel_ != nullptr ? cancel_->requested() : conversion_->cancelled();
    }
    void Failed(const Reason& reason) override {
        // Keeps the first reason reported; later ones do not replace it.
        if (failure.empty()) failure = EnglishText(reason);
    }
    std::string failure;

  private:
    const CancelFlag* cancel_ = nullptr;
    const FileMonitor* conversion_ = nullptr;
};

// The PCM a target format's encoder takes from a source delivering `pcm`.
AudioFormat EncoderPcm(FormatCode targetFormat, const AppSettings& settings,
                       const AudioFormat& pcm) {
    switch (targetFormat) {
        case FORMAT_OGG:
            return ChooseOggTarget(settings, pcm).pcm;
        case FORMAT_MP3:
            return ChooseMp3Target(settings, pcm).pcm;
        case FORMAT_FLAC:
            return ChooseFlacTarget(settings, pcm).pcm;
        default:
            return ChooseWavTarget(settings, pcm).pcm;
    }
}

// Each early return leaves the meter empty and sets the failure, so a caller can tell success by
// the meter being present.
ScannedFile Scan(FormatCode sourceFormat, const std::string& path, const AppSettings& settings,
                 std::optional<FormatCode> targetFormat, std::optional<float> factor,
                 ScanMonitor& monitor) {
    ScannedFile scanned{path, std::nullopt, {}};
    const std::unique_ptr<PcmSource> source =
        MakeSource(sourceFormat, SourceOptions{settings.DownmixSurround != 0});
    if (!source) {
        scanned.failure = "no decoder for this source format";
        return scanned;
    }
    if (!source->Open(path)) {
        scanned.failure = source->OpenFailure();
        return scanned;
    }
    const AudioFormat pcm = source->Format();
    // With a target the meter works in its encoder's PCM; without one it takes the source's own
    // format, so nothing needs converting.
    MeterSink sink(targetFormat ? EncoderPcm(*targetFormat, settings, pcm) : pcm);
    if (!sink.meter().ready()) {
        scanned.failure = "the source reports no usable sample format";
        return scanned;
    }
    if (!PumpChunks(*source, sink, factor, monitor)) {
        // A pump that stops without any reason reported to the monitor counts as cancelled.
        scanned.failure = monitor.failure.empty() ? "cancelled" : monitor.failure;
        return scanned;
    }
    // The meter is moved out because the sink that holds it ends with this function.
    scanned.meter.emplace(std::move(sink.meter()));
    return scanned;
}

}  // namespace

ScannedFile ScanSource(FormatCode sourceFormat, const std::string& path,
                       const AppSettings& settings, const CancelFlag& cancel) {
    ScanMonitor monitor(cancel);
    return Scan(sourceFormat, path, settings, std::nullopt, std::nullopt, monitor);
}

ScannedFile ScanForTarget(FormatCode sourceFormat, FormatCode targetFormat, const std::string& path,
                          const AppSettings& settings, std::optional<float> extraFactor,
                          const CancelFlag& cancel) {
    std::optional<float> factor = LevelFactor(settings, targetFormat);
    // The factors multiply, and a missing settings factor counts as 1: 0.5 from the settings with
    // an extra 2.0 gives 1.0, while an extra 2.0 alone gives 2.0. With neither, the factor stays
    // empty.
    if (extraFactor) factor = factor.value_or(1.0F) * *extraFactor;
    ScanMonitor monitor(cancel);
    return Scan(sourceFormat, path, settings, targetFormat, factor, monitor);
}

ScannedFile ScanForTarget(FormatCode sourceFormat, FormatCode targetFormat, const std::string& path,
                          const AppSettings& settings, FileMonitor& conversion) {
    // The conversion is asked only whether it is cancelled; a scan failure stays in the local
    // monitor and comes back in the result.
    ScanMonitor monitor(conversion);
    return Scan(sourceFormat, path, settings, targetFormat, LevelFactor(settings, targetFormat),
                monitor);
}

std::vector<std::size_t> AlbumsOf(const std::vector<std::string>& paths) {
    std::map<std::string, std::size_t> albums;
    std::vector<std::size_t> indices;
    indices.reserve(paths.size());
    for (const std::string& path : paths) {
        // The map's size is the next free index, and a folder already present keeps its first one,
        // so indices have no gaps. Paths in folders A, B, A give 0, 1, 0.
        indices.push_back(albums.try_emplace(FolderOf(path), albums.size()).first->second);
    }
    return indices;
}

}  // namespace sonalto
