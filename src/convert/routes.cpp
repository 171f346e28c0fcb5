#include "convert/routes.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "base/file_queries.h"
#include "base/format_code.h"
#include "base/format_table.h"
#include "base/system_message.h"
#include "convert/chunk_loop.h"
#include "convert/loudness_plan.h"
#include "convert/loudness_scan.h"
#include "convert/measuring_sink.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"
#include "convert/pcm_tally.h"
#include "convert/pipelined_sink.h"
#include "convert/replay_gain_rule.h"
#include "convert/segmented_decode.h"
#include "convert/target_commit.h"
#include "convert/target_format.h"
#include "convert/temp_target.h"
#include "convert/verify_target.h"
#include "settings/target_settings.h"

namespace sonalto {

namespace {

bool Deliverable(const AudioFormat& pcm) {
    return (pcm.channels == 1 || pcm.channels == 2) && pcm.sampleRate > 0 &&
           IsDeliverableWidth(pcm);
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

// Between the finished file and its rename: decodes it again and compares it with the plan;
// a mismatch fails the file, whose temporary file is then removed.
bool VerifyStep(const TempTarget& temp, const PlannedTarget& planned, FileMonitor& monitor) {
    Reason mismatch = VerifyTarget(temp, planned);
    if (mismatch.empty()) {
        if (const Reason warning = StaleTagWarning(planned); !warning.empty()) {
            monitor.Warn(warning);
        }
        return true;
    }
    Reason failed(ReasonCode::TargetDoesNotVerify);
    failed.cause = {std::move(mismatch)};
    monitor.Failed(failed);
    return false;
}

// The loudness plan of a file: from what the batch measured ahead, or measured here through
// the file's own chain. Nothing when the measurement failed or was cancelled (the monitor
// told why).
std::optional<LoudnessPlan> PlanFor(FormatCode sourceFormat, FormatCode targetFormat,
                                    const AppSettings& settings, const std::string& sourcePath,
                                    FileMonitor& monitor) {
    if (const auto measured = monitor.measuredLoudness()) {
        return PlanLoudness(settings, measured->track, measured->album);
    }
    const ScannedFile scanned =
        ScanForTarget(sourceFormat, targetFormat, sourcePath, settings, monitor);
    if (!scanned.meter) {
        if (!monitor.cancelled()) {
            Reason failure(ReasonCode::CannotMeasureLoudness);
            failure.cause = {scanned.failure};
            monitor.Failed(failure);
        }
        return std::nullopt;
    }
    return PlanLoudness(settings, scanned.meter->Figures(), std::nullopt);
}

// A WAV target of a long source whose decoder seeks exactly, written by several cores at once.
SegmentedOutcome SplitOverCores(FormatCode sourceFormat, const AppSettings& settings,
                                const std::string& sourcePath, const PcmSource& source,
                                const TempTarget& temp, std::unique_ptr<PcmSink>& sink,
                                std::optional<float> level, PlannedTarget* planned,
                                FileMonitor& monitor) {
    const int descriptor = temp.DuplicateDescriptor();
    if (descriptor < 0) return SegmentedOutcome::NotSplit;
    const SegmentedWav job{sourceFormat,
                           SourceOptions{settings.DownmixSurround != 0, settings.LossyAsFloat != 0},
                           sourcePath,
                           &source,
                           sink->Format(),
                           level,
                           descriptor,
                           planned != nullptr ? &planned->handed : nullptr,
                           planned != nullptr ? &planned->stretches : nullptr};
    const SegmentedOutcome outcome = DecodeWavInSegments(job, sink, monitor);
    ::close(descriptor);
    return outcome;
}

}  // namespace

bool SplitPays(FormatCode sourceFormat, FormatCode targetFormat, const AudioFormat& source,
               const AudioFormat& target) {
    const FormatInfo* from = FindFormat(sourceFormat);
    const FormatInfo* to = FindFormat(targetFormat);
    if (from == nullptr || to == nullptr || to->plainPcm) return false;
    return !from->plainPcm || source.sampleRate != target.sampleRate;
}

// Open the source, write the target into a temporary file beside it, pump the chunks, and move
// the finished file onto the target path. Any failure or a cancel leaves the target path as it
// was and removes the temporary file. Each failure tells the monitor why, where it happens.
bool ConvertFile(FormatCode sourceFormat, FormatCode targetFormat, const AppSettings& settings,
                 const std::string& sourcePath, const std::string& targetPath,
                 FileMonitor& monitor) {
    const std::optional<FileStatus> sourceBefore = StatusOf(sourcePath);
    const std::unique_ptr<PcmSource> source = MakeSource(
        sourceFormat, SourceOptions{settings.DownmixSurround != 0, settings.LossyAsFloat != 0});
    if (!source) {
        monitor.Failed(Reason(ReasonCode::NoDecoder));
        return false;
    }
    if (!source->Open(sourcePath)) {
        monitor.Failed(Reason(source->OpenFailure()));
        return false;
    }
    if (!Deliverable(source->Format())) {
        monitor.Failed(Reason(ReasonCode::NoUsableSourceFormat));
        return false;
    }

    // Measured before any byte of the target is written, or, for track fields alone, while it
    // is written, into room its tag keeps for them.
    std::optional<float> level = LevelFactor(settings, targetFormat);
    double levelDb = LevelChangeDb(settings, targetFormat);
    std::optional<ReplayGainValues> replayGain;
    const bool measureWhileWriting =
        MeasuresWhileWriting(settings, targetFormat) && !monitor.measuredLoudness();
    if (MeasuresLoudness(settings, targetFormat) && !measureWhileWriting) {
        const std::optional<LoudnessPlan> plan =
            PlanFor(sourceFormat, targetFormat, settings, sourcePath, monitor);
        if (!plan) return false;
        if (plan->gainDb != 0.0) {
            level = level.value_or(1.0F) * static_cast<float>(std::pow(10.0, plan->gainDb / 20.0));
            levelDb += plan->gainDb;
        }
        replayGain = plan->replayGain;
        if (!plan->warning.empty()) monitor.Warn(plan->warning);
        if (plan->targetLufs) monitor.TargetLoudness(*plan->targetLufs);
    }

    // Declared before the sink, so the sink closes its file before the file is removed.
    auto temp = std::make_unique<TempTarget>();
    errno = 0;
    if (!temp->Create(targetPath)) {
        const int code = errno;
        monitor.Failed(code == 0 ? Reason(ReasonCode::TargetPathTooLong)
                                 : Reason(ReasonCode::CannotCreateTarget, SystemMessage(code)));
        return false;
    }
    // Only a target that keeps the source's tag reads it: an MP3 file's cover can be large.
    const TargetSettings* targetSettings = SettingsOfTarget(targetFormat);
    const int32_t tagOption = targetSettings != nullptr && targetSettings->tagOptionField != nullptr
                                  ? settings.*(targetSettings->tagOptionField)
                                  : TAG_NONE;
    const SinkSource about{source->Format(),
                           sourceFormat,
                           sourcePath,
                           tagOption == TAG_FROM_SOURCE ? source->Tags() : SourceTags{},
                           levelDb,
                           replayGain,
                           measureWhileWriting,
                           source->TotalSamples()};
    const int descriptor = temp->DuplicateDescriptor();
    if (descriptor < 0) {
        monitor.Failed(Reason(ReasonCode::CannotCreateTarget, SystemMessage(errno)));
        return false;
    }
    Reason sinkFailure;
    std::unique_ptr<PcmSink> sink =
        OpenSink(targetFormat, settings, about, descriptor, sinkFailure);
    if (!sink) {
        monitor.Failed(sinkFailure);
        return false;
    }
    if (!Deliverable(sink->Format())) {
        monitor.Failed(Reason(ReasonCode::EncoderRefusesFormat));
        return false;
    }
    // What a check of the finished file compares it with: what the sink is handed, tallied on
    // the way in, and what it wrote besides.
    std::optional<PlannedTarget> planned;
    if (VerifiesTargets(settings, targetFormat)) {
        planned.emplace(PlannedTarget{targetFormat,
                                      sink->Format(),
                                      {},
                                      sink->Written(),
                                      LevelFactor(settings, targetFormat).has_value()});
        sink = std::make_unique<TallyingSink>(std::move(sink), planned->handed);
    }
    MeasuringSink* measuring = nullptr;
    // The cores that write a split file hand its sink nothing: they tally what they write.
    const SegmentedOutcome split =
        targetFormat == FORMAT_WAV && monitor.freeCores() > 1
            ? SplitOverCores(sourceFormat, settings, sourcePath, *source, *temp, sink, level,
                             planned ? &*planned : nullptr, monitor)
            : SegmentedOutcome::NotSplit;
    if (split == SegmentedOutcome::Failed) return false;
    if (split == SegmentedOutcome::NotSplit) {
        // A meter is work of its own: on the decoding side, beside the encoder.
        if (monitor.spareCore() &&
            (measureWhileWriting ||
             SplitPays(sourceFormat, targetFormat, source->Format(), sink->Format()))) {
            sink = std::make_unique<PipelinedSink>(std::move(sink));
        }
        if (measureWhileWriting) {
            auto meter = std::make_unique<MeasuringSink>(std::move(sink), settings);
            measuring = meter.get();
            sink = std::move(meter);
        }
        if (!PumpChunks(*source, *sink, level, monitor, settings.Dither != 0)) return false;
        if (const Reason damage = source->Damage(); !damage.empty()) {
            monitor.Warn(damage);
        }
        if (!sink->Finish()) {
            monitor.Failed(sink->WriteFailure());
            return false;
        }
        // What only the end of the stream tells (a FLAC target's frames, fields measured as the
        // file was written) joins the plan.
        if (planned) planned->written = sink->Written();
        if (measuring && measuring->figures() && measuring->figures()->integrated) {
            monitor.TargetLoudness(*measuring->figures()->integrated);
        }
        if (const Reason warning = sink->FinishWarning(); !warning.empty()) {
            monitor.Warn(warning);
        } else if (planned && targetFormat == FORMAT_MP3) {
            // An MP3 sink warns only when no LAME tag fits its first frame.
            planned->lameTag = true;
        }
    }
    if (CutShortMeanwhile(sourcePath, sourceBefore)) {
        monitor.Failed(Reason(ReasonCode::SourceCutMeanwhile));
        return false;
    }
    if (planned && !VerifyStep(*temp, *planned, monitor)) return false;
    const Placing placing = settings.TargetExistsOpt == TARGET_EXISTS_OVERWRITE ? Placing::Replace
                            : settings.TargetExistsOpt == TARGET_EXISTS_SKIP
                                ? Placing::KeepExisting
                                : Placing::NextFreeName;
    sink.reset();  // the sink's own descriptor closed: what remains is the flush and the move
    if (monitor.TakeCommit(temp, targetPath, sourcePath, placing)) return true;
    return ReportCommit(CommitTarget(*temp, targetPath, sourcePath, placing), monitor);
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

const Router& DefaultRoutes() {
    static const Router routes{ConvertFile};
    return routes;
}

}  // namespace sonalto
