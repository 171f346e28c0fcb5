#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/reason.h"
#include "codecs/processing/loudness_meter.h"
#include "convert/target_placing.h"

namespace sonalto {

class TempTarget;

// What a conversion reports while one file converts, and how it learns that the user asked to
// stop. Called on the thread that converts the file.
class FileMonitor {
  public:
    virtual ~FileMonitor() = default;
    // `samplesDone` samples per channel of the source have been read, of `totalSamples` the
    // source announced (0 when it did not say).
    virtual void Progress(uint64_t samplesDone, uint64_t totalSamples) = 0;
    // True once the user asked to stop; the conversion then ends at the next chunk.
    virtual bool cancelled() const = 0;
    // True when a core would idle while this file converts, so its encoding may run on a thread
    // of its own beside the decoding.
    virtual bool spareCore() const { return false; }
    // The cores this file may keep busy at once: more than 1 only with a spare core, and then
    // at least 2.
    virtual int freeCores() const { return spareCore() ? 2 : 1; }
    // Why the file failed, told by the place where it failed ("the disk is full"). A monitor
    // that keeps it keeps the first: later failures follow from it.
    virtual void Failed(const Reason& reason) { static_cast<void>(reason); }
    // Something the user should know of a file that still converts ("source ends at 00:08 of
    // 00:10").
    virtual void Warn(const Reason& warning) { static_cast<void>(warning); }
    // Where the finished target went when that is not the planned path: auto rename found the
    // planned name taken by another run meanwhile, and took the next free one.
    virtual void Placed(const std::string& targetPath) { static_cast<void>(targetPath); }
    // Skip: another run put a file at the target meanwhile; it was kept, and the finished file
    // removed.
    virtual void KeptExisting(const std::string& targetPath) { static_cast<void>(targetPath); }
    // What a batch that measures loudness measured of this file's target chain before any
    // target was written: the file's figures, and its album's in album mode. Nothing when the
    // batch did not measure ahead; the conversion then measures the file itself.
    struct MeasuredLoudness {
        LoudnessFigures track;
        std::optional<LoudnessFigures> album;
    };
    virtual std::optional<MeasuredLoudness> measuredLoudness() const { return std::nullopt; }
    // The integrated loudness of the target in LUFS, told by a conversion that measured it (as
    // it was written, or ahead with the gain normalisation added), before it returns.
    virtual void TargetLoudness(double lufs) { static_cast<void>(lufs); }
    // Offered the complete temporary target of a file that converted: a monitor that takes it
    // (moves it out and returns true) flushes it to disk and moves it onto its name after the
    // route has returned, and reports the file converted only once that succeeded. False (the
    // default) leaves it to the route, which commits it before it returns.
    virtual bool TakeCommit(std::unique_ptr<TempTarget>& target, const std::string& targetPath,
                            const std::string& sourcePath, Placing placing) {
        static_cast<void>(target);
        static_cast<void>(targetPath);
        static_cast<void>(sourcePath);
        static_cast<void>(placing);
        return false;
    }
};

}  // namespace sonalto
