#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "codecs/pcm_chunk.h"
#include "convert/pcm_sink.h"

namespace sonalto {

// What a sink was handed: the samples per channel and a digest of them, frame by frame (left,
// then right), at the width they came in. The same tally over a lossless target's decoded
// samples must come out equal. Each step of the digest is a bijection of its state, so a file
// that differs from what was handed in one frame always gives another digest. Tallies of
// stretches that follow each other combine into the tally of the whole, so the cores that
// decode one file in stretches each tally their own.
class PcmTally {
  public:
    void Add(const void* left, const void* right, int32_t count, const AudioFormat& format);
    // This tally followed by the samples `next` tallied: the same as if they had been added here.
    void Append(const PcmTally& next);
    uint64_t samples() const { return samples_; }
    uint64_t digest() const { return digest_; }
    bool operator==(const PcmTally&) const = default;

    static constexpr uint64_t kStart = 0xcbf29ce484222325ULL;

  private:
    uint64_t samples_ = 0;
    uint64_t digest_ = kStart;
};

// A sink that tallies what it is handed into `tally` before passing it on.
class TallyingSink : public PcmSink {
  public:
    TallyingSink(std::unique_ptr<PcmSink> sink, PcmTally& tally)
        : sink_(std::move(sink)), tally_(tally), format_(sink_->Format()) {}
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        tally_.Add(left, right, count, format_);
        return sink_->Write(left, right, count);
    }
    bool Finish() override { return sink_->Finish(); }
    Reason WriteFailure() const override { return sink_->WriteFailure(); }
    Reason FinishWarning() const override { return sink_->FinishWarning(); }
    WrittenTarget Written() const override { return sink_->Written(); }
    bool SetLateReplayGain(const ReplayGainValues& values) override {
        return sink_->SetLateReplayGain(values);
    }

  private:
    std::unique_ptr<PcmSink> sink_;
    PcmTally& tally_;
    AudioFormat format_;
};

}  // namespace sonalto
