#include "convert/measuring_sink.h"

#include "convert/loudness_plan.h"

namespace sonalto {

MeasuringSink::MeasuringSink(std::unique_ptr<PcmSink> sink, const AppSettings& settings)
    : sink_(std::move(sink)),
      settings_(&settings),
      format_(sink_->Format()),
      // The tag holds no loudness range.
      meter_(format_, false) {}

bool MeasuringSink::Write(const void* left, const void* right, int32_t count) {
    if (!meter_.Add(left, right, count)) {
        meterRefused_ = true;
        return false;
    }
    return sink_->Write(left, right, count);
}

bool MeasuringSink::Finish() {
    const LoudnessFigures figures = meter_.Figures();
    // Without normalisation the plan adds no gain: the fields describe the samples as written.
    const LoudnessPlan plan = PlanLoudness(*settings_, figures, std::nullopt);
    if (plan.replayGain && !sink_->SetLateReplayGain(*plan.replayGain)) return false;
    if (!sink_->Finish()) return false;
    figures_ = figures;
    return true;
}

Reason MeasuringSink::WriteFailure() const {
    return meterRefused_ ? Reason(ReasonCode::MeterRefused) : sink_->WriteFailure();
}

}  // namespace sonalto
