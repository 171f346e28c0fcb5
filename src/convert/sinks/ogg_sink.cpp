/*
 * Encodes chunks of PCM as OGG Vorbis and can replace the gain fields in the comments after the
 * headers have been written. Opening sets up the encoder, adds the comments and writes the
 * headers, in that order; audio follows through Write, and Finish ends it. When gains are measured
 * during the conversion, the headers first carry placeholders, and a copy of that tag is kept so
 * SetLateReplayGain can fill in the real values and have the comments rewritten.
 */
#include "base/reason.h"
#include "codecs/encoders/ogg_encoder.h"
#include "convert/replay_gain_rule.h"
#include "convert/sinks/sink_texts.h"
#include "convert/sinks/target_sinks.h"
#include "convert/target_format.h"
#include "tags/replay_gain_tags.h"
#include "tags/target_tags.h"

namespace sonalto {

namespace {

class OggSink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              Reason& failure) {
        const OggTarget target = ChooseOggTarget(settings, source.pcm);
        format_ = target.pcm;
        if (!encoder_.Open(descriptor)) {
            failure = WriteFailure();
            return false;
        }
        // A quality, when the target has one, decides the setup, and the nominal bit rate is then
        // not used.
        const bool ready =
            target.quality
                ? encoder_.SetupQuality(format_.sampleRate, format_.channels, *target.quality)
                : encoder_.Setup(format_.sampleRate, format_.channels, target.nominalBitRate);
        if (!ready) {
            // The encoder's refusal of its parameters, as it stands.
            failure = Reason("the OGG encoder refused " +
                             RateAndChannels(format_.sampleRate, format_.channels) + ", " +
                             (target.quality ? "quality " + std::to_string(*target.quality)
                                             : Kbps(target.nominalBitRate)));
            return false;
        }
        auto comments =
            OggTargetComments(settings.OGGID3TagOpt, settings.OGGID3Tag, source.path, source.tags);
        // Measured fields are written whatever else the tag holds; fields measured as the
        // file is written take the room of placeholders as wide as they can be.
        const std::optional<ReplayGainValues> gains =
            source.replayGainLater ? ReplayGainPlaceholder() : source.replayGain;
        // Gains alone are enough to create a tag, so a source without comments still gets its
        // fields, or the placeholders that hold their room.
        if (!comments && gains) comments.emplace();
        if (comments) {
            ApplyReplayGainRule(*comments, settings, source.levelDb, gains);
            encoder_.AddComments(*comments);
            // Kept with the placeholders in it, so the later rewrite changes the gain fields and
            // leaves the other comments alone.
            if (source.replayGainLater) lateComments_ = *comments;
        }
        written_.encoded = format_;
        written_.comments = encoder_.Comments();
        if (encoder_.WriteHeaders()) return true;
        failure = WriteFailure();
        return false;
    }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        // The format chosen in Open decides how the untyped pointers are read, so callers must
        // pass floats exactly when Format says floating.
        if (format_.floating) {
            return encoder_.EncodeFloat(static_cast<const float*>(left),
                                        static_cast<const float*>(right), count);
        }
        return encoder_.Encode(static_cast<const int16_t*>(left),
                               static_cast<const int16_t*>(right), count);
    }
    bool Finish() override {
        // The empty call comes before Close, and its result is held so that Close runs even when
        // it failed. Both must succeed for the file to count as finished.
        const bool ended = encoder_.Encode(nullptr, nullptr, 0);
        return encoder_.Close() && ended;
    }
    WrittenTarget Written() const override { return written_; }
    bool SetLateReplayGain(const ReplayGainValues& values) override {
        // Without a tag kept by Open there is nothing to rewrite.
        if (!lateComments_) return false;
        SetReplayGain(*lateComments_, values);
        if (!encoder_.RewriteComments(*lateComments_)) {
            // A refusal without a write error means the new comments did not fit. With one, the
            // system's error is left for WriteFailure to report.
            if (encoder_.writeError() == 0) lateFailure_ = Reason(ReasonCode::NoRoomForGains);
            return false;
        }
        // The record is refreshed, since it still held the placeholders from Open.
        written_.comments = encoder_.Comments();
        return true;
    }
    Reason WriteFailure() const override {
        // The lack of room is reported first, because the encoder has no write error to show for
        // it.
        return lateFailure_.empty() ? WriteFault(encoder_.writeError()) : lateFailure_;
    }

  private:
    AudioFormat format_;
    COggEncoder encoder_;
    WrittenTarget written_;
    std::optional<VorbisComments> lateComments_;  // the tag whose fields come measured
    Reason lateFailure_;
};

}  // namespace

// OGG Vorbis at a nominal bit rate or a quality, with Vorbis comments.
std::unique_ptr<PcmSink> OpenOggSink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, Reason& failure) {
    auto sink = std::make_unique<OggSink>();
    if (!sink->Open(settings, source, descriptor, failure)) return nullptr;
    return sink;
}

}  // namespace sonalto
