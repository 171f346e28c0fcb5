#pragma once

#include <memory>
#include <optional>
#include <string>

#include "codecs/processing/loudness_meter.h"
#include "convert/pcm_sink.h"
#include "settings/app_settings.h"

namespace sonalto {

// Measures the loudness of what a sink is handed, on its way in, and before the sink finishes
// gives it the ReplayGain fields of those figures (PcmSink::SetLateReplayGain): a target
// measured in the one pass that writes it, for a sink opened with SinkSource::replayGainLater.
// A failed or cancelled file is never finished, so its target gets no fields and is removed
// with its temporary file.
class MeasuringSink final : public PcmSink {
  public:
    MeasuringSink(std::unique_ptr<PcmSink> sink, const AppSettings& settings);

    // False when the meter does not take the sink's PCM.
    bool ready() const { return meter_.ready(); }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override;
    // Measures, hands the fields to the wrapped sink, then finishes it.
    bool Finish() override;
    Reason WriteFailure() const override;
    Reason FinishWarning() const override { return sink_->FinishWarning(); }
    WrittenTarget Written() const override { return sink_->Written(); }
    // After a successful Finish: what was measured.
    const std::optional<LoudnessFigures>& figures() const { return figures_; }

  private:
    std::unique_ptr<PcmSink> sink_;
    const AppSettings* settings_;
    AudioFormat format_;
    LoudnessMeter meter_;
    std::optional<LoudnessFigures> figures_;
    bool meterRefused_ = false;
};

}  // namespace sonalto
