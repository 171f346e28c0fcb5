#include "convert/loudness_scan.h"

#include <sys/mman.h>
#include <unistd.h>

#include <map>

#include "base/path_text.h"
#include "convert/chunk_loop.h"
#include "convert/file_monitor.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"
#include "convert/sinks/target_sinks.h"
#include "convert/target_format.h"
#include "settings/option_codes.h"
#include "tags/tag_option.h"

namespace sonalto {
namespace {

// A sink that measures what it is given and writes nothing.
class MeterSink : public PcmSink {
  public:
    MeterSink(const AudioFormat& format, bool withRange)
        : format_(format), meter_(format, withRange) {}
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        return meter_.Add(left, right, count);
    }
    bool Finish() override { return true; }
    // The meter refuses samples only when libebur128 cannot take them in.
    Reason WriteFailure() const override { return Reason(ReasonCode::MeterRefused); }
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
    bool cancelled() const override {
        return cancel_ != nullptr ? cancel_->requested() : conversion_->cancelled();
    }
    void Failed(const Reason& reason) override {
        if (failure.empty()) failure = reason;
    }
    Reason failure;

  private:
    const CancelFlag* cancel_ = nullptr;
    const FileMonitor* conversion_ = nullptr;
};

// A descriptor, closed with its owner.
class OwnedDescriptor {
  public:
    explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~OwnedDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// Pumps `source` (after `factor`) into the meter `sink` and keeps the meter in `scanned`; false,
// with the reason there, when it could not.
bool MeasureInto(PcmSource& source, MeterSink& sink, std::optional<float> factor,
                 ScanMonitor& monitor, ScannedFile& scanned) {
    if (!sink.meter().ready()) {
        scanned.failure = Reason(ReasonCode::NoUsableSourceFormat);
        return false;
    }
    if (!PumpChunks(source, sink, factor, monitor)) {
        scanned.failure =
            monitor.failure.empty() ? Reason(ReasonCode::MeasureCancelled) : monitor.failure;
        return false;
    }
    scanned.meter.emplace(std::move(sink.meter()));
    return true;
}

// An MP3 file holds less than its encoder takes: LAME's quantisation at the usual bit rates
// takes a few tenths of a LU off (as much at any level), and its lowpass some more. So that
// normalisation brings the MP3 itself to the loudness asked for, the file is encoded as its
// target will be, into memory, and the decoded result measured. Nothing when no such file can
// be made; the caller then measures what the encoder takes.
std::optional<ScannedFile> ScanEncodedMp3(PcmSource& source, const std::string& path,
                                          const AppSettings& settings, FormatCode sourceFormat,
                                          std::optional<float> factor, ScanMonitor& monitor) {
    const int memory = ::memfd_create("sonalto-loudness", MFD_CLOEXEC);
    if (memory < 0) return std::nullopt;
    const OwnedDescriptor encoded(::dup(memory));
    if (encoded.get() < 0) {
        ::close(memory);
        return std::nullopt;
    }
    // The samples alone: no tag before the frames.
    AppSettings plain = settings;
    plain.ID3TagOpt = TAG_NONE;
    plain.ReplayGainOpt = REPLAYGAIN_DROP;
    const SinkSource about{source.Format(), sourceFormat, path, SourceTags{}, 0, std::nullopt};
    Reason failure;
    const std::unique_ptr<PcmSink> encoder = OpenSink(FORMAT_MP3, plain, about, memory, failure);
    if (!encoder) return std::nullopt;
    ScannedFile scanned{path, std::nullopt, {}};
    if (!PumpChunks(source, *encoder, factor, monitor)) {
        scanned.failure =
            monitor.failure.empty() ? Reason(ReasonCode::MeasureCancelled) : monitor.failure;
        return scanned;
    }
    if (!encoder->Finish()) return std::nullopt;
    const std::unique_ptr<PcmSource> decoder = MakeSource(FORMAT_MP3);
    if (!decoder || !decoder->Open("/proc/self/fd/" + std::to_string(encoded.get()))) {
        return std::nullopt;
    }
    MeterSink sink(decoder->Format(), false);
    MeasureInto(*decoder, sink, std::nullopt, monitor, scanned);
    return scanned;
}

ScannedFile Scan(FormatCode sourceFormat, const std::string& path, const AppSettings& settings,
                 std::optional<FormatCode> targetFormat, std::optional<float> factor,
                 ScanMonitor& monitor) {
    ScannedFile scanned{path, std::nullopt, {}};
    const SourceOptions options{settings.DownmixSurround != 0, settings.LossyAsFloat != 0};
    std::unique_ptr<PcmSource> source = MakeSource(sourceFormat, options);
    if (!source) {
        scanned.failure = Reason(ReasonCode::NoDecoder);
        return scanned;
    }
    if (!source->Open(path)) {
        scanned.failure = Reason(source->OpenFailure());
        return scanned;
    }
    if (targetFormat == FORMAT_MP3 && settings.NormalizeLoudness != 0) {
        if (auto encoded = ScanEncodedMp3(*source, path, settings, sourceFormat, factor, monitor)) {
            return std::move(*encoded);
        }
        // Measured from the start again, as the encoder takes it.
        source = MakeSource(sourceFormat, options);
        if (monitor.cancelled()) {
            scanned.failure = Reason(ReasonCode::MeasureCancelled);
            return scanned;
        }
        if (!source->Open(path)) {
            scanned.failure = Reason(source->OpenFailure());
            return scanned;
        }
    }
    // Measured at the PCM the target's own encoder takes, as its sink's row chooses it.
    std::optional<AudioFormat> pcm = source->Format();
    if (targetFormat) pcm = EncoderPcmOf(*targetFormat, settings, *pcm);
    if (!pcm) {
        scanned.failure = Reason(ReasonCode::NoEncoder);
        return scanned;
    }
    // A target's tag holds no loudness range; only the loudness command reports it.
    MeterSink sink(*pcm, !targetFormat);
    MeasureInto(*source, sink, factor, monitor, scanned);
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
    if (extraFactor) factor = factor.value_or(1.0F) * *extraFactor;
    ScanMonitor monitor(cancel);
    return Scan(sourceFormat, path, settings, targetFormat, factor, monitor);
}

ScannedFile ScanForTarget(FormatCode sourceFormat, FormatCode targetFormat, const std::string& path,
                          const AppSettings& settings, FileMonitor& conversion) {
    ScanMonitor monitor(conversion);
    return Scan(sourceFormat, path, settings, targetFormat, LevelFactor(settings, targetFormat),
                monitor);
}

std::vector<std::size_t> AlbumsOf(const std::vector<std::string>& paths) {
    std::map<std::string, std::size_t> albums;
    std::vector<std::size_t> indices;
    indices.reserve(paths.size());
    for (const std::string& path : paths) {
        indices.push_back(albums.try_emplace(FolderOf(path), albums.size()).first->second);
    }
    return indices;
}

}  // namespace sonalto
