#include "convert/routes.h"

#include <unistd.h>

#include <cerrno>

#include "base/file_queries.h"
#include "base/format_code.h"
#include "base/system_message.h"
#include "convert/chunk_loop.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"
#include "convert/pipelined_sink.h"
#include "convert/segmented_decode.h"
#include "convert/target_commit.h"
#include "convert/target_format.h"
#include "convert/temp_target.h"

namespace sonalto {

namespace {

bool Deliverable(const AudioFormat& pcm) {
    return (pcm.channels == 1 || pcm.channels == 2) && pcm.sampleRate > 0 &&
           (pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16);
}

// True when the file at `path` is still the one described by `before` but has become shorter:
// cut short while it was read, so the target holds only part of what the source held when the
// conversion began. A source deleted or replaced meanwhile was read whole through its open
// file, which kept the old data.
bool CutShortMeanwhile(const std::string& path, const std::optional<FileStatus>& before) {
    const std::optional<FileStatus> now = StatusOf(path);
    return before && now && now->device == before->device && now->inode == before->inode &&
           now->size < before->size;
}

// A WAV target of a long source whose decoder seeks exactly, written by several cores at once.
SegmentedOutcome SplitOverCores(FormatCode sourceFormat, const AppSettings& settings,
                                const std::string& sourcePath, const PcmSource& source,
                                const TempTarget& temp, std::unique_ptr<PcmSink>& sink,
                                FileMonitor& monitor) {
    const int descriptor = temp.DuplicateDescriptor();
    if (descriptor < 0) return SegmentedOutcome::NotSplit;
    const SegmentedWav job{sourceFormat,   SourceOptions{settings.DownmixSurround != 0},
                           sourcePath,     &source,
                           sink->Format(), LevelFactor(settings, FORMAT_WAV),
                           descriptor};
    const SegmentedOutcome outcome = DecodeWavInSegments(job, sink, monitor);
    ::close(descriptor);
    return outcome;
}

}  // namespace

bool SplitPays(FormatCode sourceFormat, FormatCode targetFormat, const AudioFormat& source,
               const AudioFormat& target) {
    if (targetFormat == FORMAT_WAV) return false;
    const bool plainPcm =
        sourceFormat == FORMAT_WAV || sourceFormat == FORMAT_AIFF || sourceFormat == FORMAT_W64;
    return !plainPcm || source.sampleRate != target.sampleRate;
}

// Open the source, write the target into a temporary file beside it, pump the chunks, and move
// the finished file onto the target path. Any failure or a cancel leaves the target path as it
// was and removes the temporary file. Each failure tells the monitor why, where it happens.
bool ConvertFile(FormatCode sourceFormat, FormatCode targetFormat, const AppSettings& settings,
                 const std::string& sourcePath, const std::string& targetPath,
                 FileMonitor& monitor) {
    const std::optional<FileStatus> sourceBefore = StatusOf(sourcePath);
    const std::unique_ptr<PcmSource> source =
        MakeSource(sourceFormat, SourceOptions{settings.DownmixSurround != 0});
    if (!source) {
        monitor.Failed("no decoder for this source format");
        return false;
    }
    if (!source->Open(sourcePath)) {
        monitor.Failed(source->OpenFailure());
        return false;
    }
    if (!Deliverable(source->Format())) {
        monitor.Failed("the source reports no usable sample format");
        return false;
    }

    // Declared before the sink, so the sink closes its file before the file is removed.
    auto temp = std::make_unique<TempTarget>();
    errno = 0;
    if (!temp->Create(targetPath)) {
        const int code = errno;
        monitor.Failed(code == 0 ? "the target path is too long"
                                 : "cannot create the target: " + SystemMessage(code));
        return false;
    }
    // Only a target that keeps the source's tag reads it: an MP3 file's cover can be large.
    const int32_t tagOption = targetFormat == FORMAT_OGG   ? settings.OGGID3TagOpt
                              : targetFormat == FORMAT_MP3 ? settings.ID3TagOpt
                                                           : TAG_NONE;
    const SinkSource about{source->Format(), sourceFormat, sourcePath,
                           tagOption == TAG_FROM_SOURCE ? source->Tags() : SourceTags{}};
    const int descriptor = temp->DuplicateDescriptor();
    if (descriptor < 0) {
        monitor.Failed("cannot create the target: " + SystemMessage(errno));
        return false;
    }
    std::string sinkFailure;
    std::unique_ptr<PcmSink> sink =
        OpenSink(targetFormat, settings, about, descriptor, sinkFailure);
    if (!sink) {
        monitor.Failed(sinkFailure);
        return false;
    }
    if (!Deliverable(sink->Format())) {
        monitor.Failed("the target format is not one the encoder takes");
        return false;
    }
    const SegmentedOutcome split =
        targetFormat == FORMAT_WAV && monitor.freeCores() > 1
            ? SplitOverCores(sourceFormat, settings, sourcePath, *source, *temp, sink, monitor)
            : SegmentedOutcome::NotSplit;
    if (split == SegmentedOutcome::Failed) return false;
    if (split == SegmentedOutcome::NotSplit) {
        if (monitor.spareCore() &&
            SplitPays(sourceFormat, targetFormat, source->Format(), sink->Format())) {
            sink = std::make_unique<PipelinedSink>(std::move(sink));
        }
        if (!PumpChunks(*source, *sink, LevelFactor(settings, targetFormat), monitor)) return false;
        if (const std::string damage = source->Damage(); !damage.empty()) monitor.Warn(damage);
        if (!sink->Finish()) {
            monitor.Failed(sink->WriteFailure());
            return false;
        }
        if (const std::string warning = sink->FinishWarning(); !warning.empty()) {
            monitor.Warn(warning);
        }
    }
    if (CutShortMeanwhile(sourcePath, sourceBefore)) {
        monitor.Failed("the source was cut short while it was converted");
        return false;
    }
    const bool replace = settings.TargetExistsOpt == TARGET_EXISTS_OVERWRITE;
    sink.reset();  // the sink's own descriptor closed: what remains is the flush and the move
    if (monitor.TakeCommit(temp, sourcePath, replace)) return true;
    std::string failure;
    if (CommitTarget(*temp, sourcePath, replace, failure)) return true;
    monitor.Failed(failure);
    return false;
}

bool ConvertOggToWav(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_OGG, FORMAT_WAV, settings, sourcePath, targetPath, monitor);
}

bool ConvertWavToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_WAV, FORMAT_OGG, settings, sourcePath, targetPath, monitor);
}

bool ConvertMp3ToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_MP3, FORMAT_OGG, settings, sourcePath, targetPath, monitor);
}

bool ConvertOggToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_OGG, FORMAT_OGG, settings, sourcePath, targetPath, monitor);
}

bool ConvertOggToMp3(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_OGG, FORMAT_MP3, settings, sourcePath, targetPath, monitor);
}

const RouteTable& DefaultRoutes() {
    static const RouteTable table = [] {
        RouteTable routes;
        for (FormatCode target : kTargetFormats) {
            for (FormatCode source : kSourceFormats) {
                routes.routes[*FormatIndex(target)][*FormatIndex(source)] =
                    [source, target](const AppSettings& settings, const std::string& sourcePath,
                                     const std::string& targetPath, FileMonitor& monitor) {
                        return ConvertFile(source, target, settings, sourcePath, targetPath,
                                           monitor);
                    };
            }
        }
        return routes;
    }();
    return table;
}

}  // namespace sonalto
