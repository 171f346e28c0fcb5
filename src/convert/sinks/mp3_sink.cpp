#include "base/reason.h"
#include "codecs/encoders/mp3_encoder.h"
#include "convert/replay_gain_rule.h"
#include "convert/sinks/sink_texts.h"
#include "convert/sinks/target_sinks.h"
#include "convert/target_format.h"
#include "settings/option_codes.h"
#include "tags/id3v2.h"
#include "tags/id3v2_padding.h"
#include "tags/replay_gain_tags.h"
#include "tags/target_tags.h"

namespace sonalto {

namespace {

class Mp3Sink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              Reason& failure) {
        const Mp3Target target = ChooseMp3Target(settings, source.pcm);
        format_ = target.pcm;
        if (!encoder_.Open(descriptor)) {
            failure = WriteFailure();
            return false;
        }
        auto tag = Mp3TargetFullTag(settings.ID3TagOpt, settings.ID3Tag, source.path, source.tags);
        // Fields measured as the file is written take the room of placeholders as wide as
        // they can be.
        const std::optional<ReplayGainValues> gains =
            source.replayGainLater ? ReplayGainPlaceholder() : source.replayGain;
        if (!tag && gains) tag.emplace();
        if (tag) {
            ApplyReplayGainRule(*tag, settings, source.levelDb, gains);
            written_.id3v2 = BuildId3v2(*tag, settings.ID3v2Version, &tagLeftOut_);
            if (source.replayGainLater) lateTag_ = *tag;
            id3v2Version_ = settings.ID3v2Version;
            if (!encoder_.WriteId3v2Tag(written_.id3v2)) {
                failure = WriteFailure();
                return false;
            }
        }
        // Fields measured ahead go into LAME's header frame too; late ones come with the rest.
        if (settings.ReplayGainOpt == REPLAYGAIN_WRITE && source.replayGain) {
            SetHeaderGains(*source.replayGain);
        }
        if (const auto block =
                Mp3TargetTag(settings.ID3TagOpt, settings.ID3Tag, source.path, source.tags)) {
            encoder_.SetId3v1Tag(*block);
            written_.id3v1 = *block;
        }
        encoder_.SetInputSampleRate(format_.sampleRate);
        encoder_.SetChannels(format_.channels);
        if (target.vbrQuality) encoder_.SetVbrQuality(*target.vbrQuality);
        if (target.mode) {
            encoder_.SetBitRate(target.bitRate);
            encoder_.SetOutputSampleRate(target.outputRate);
            encoder_.SetMode(*target.mode);
        } else {
            encoder_.SetOutputSampleRate(target.outputRate);
            encoder_.SetBitRate(target.bitRate);
        }
        if (encoder_.Start()) {
            bitRate_ = target.bitRate;
            // LAME encodes a mono source as mono whatever the mode.
            const bool mono = format_.channels == 1 || target.mode == MP3_MONO;
            written_.encoded = {mono ? 1 : 2, encoder_.outputSampleRate(), 16};
            return true;
        }
        // The encoder's refusal of its parameters, as it stands.
        failure = Reason("the MP3 encoder refused " +
                         RateAndChannels(format_.sampleRate, format_.channels) + ", " +
                         (target.vbrQuality ? "VBR quality V" + std::to_string(*target.vbrQuality)
                                            : std::to_string(target.bitRate) + " kbit/s") +
                         " at " + std::to_string(target.outputRate) + " Hz");
        return false;
    }
    bool SetLateReplayGain(const ReplayGainValues& values) override {
        SetHeaderGains(values);
        // A tag left out whole (larger than ID3v2 can hold) has no room: FinishWarning says so.
        if (!lateTag_ || written_.id3v2.empty()) return true;
        SetReplayGain(*lateTag_, values);
        const std::optional<std::vector<uint8_t>> tag =
            Id3v2OfSize(BuildId3v2(*lateTag_, id3v2Version_), written_.id3v2.size());
        if (!tag) {
            lateFailure_ = Reason(ReasonCode::NoRoomForGains);
            return false;
        }
        if (!encoder_.RewriteId3v2Tag(*tag)) return false;
        written_.id3v2 = *tag;
        return true;
    }
    Reason WriteFailure() const override {
        if (!lateFailure_.empty()) return lateFailure_;
        if (encoder_.writeError() == 0 && encoder_.encodeError() != 0) {
            Reason failure(ReasonCode::Mp3CannotEncode);
            failure.rate = format_.sampleRate;
            failure.channels = format_.channels;
            failure.number = encoder_.encodeError();
            return failure;
        }
        return WriteFault(encoder_.writeError());
    }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        if (format_.bitsPerSample == 32) {
            return encoder_.EncodeInt32(static_cast<const int32_t*>(left),
                                        static_cast<const int32_t*>(right), count);
        }
        return encoder_.Encode(static_cast<const int16_t*>(left),
                               static_cast<const int16_t*>(right), count);
    }
    bool Finish() override {
        // Read before Close, which lets the LAME handle go.
        outputRate_ = encoder_.outputSampleRate();
        return encoder_.Close();
    }
    Reason FinishWarning() const override {
        // Without its pictures the tag either fitted or was left out whole.
        if (!tagLeftOut_.empty()) {
            return Reason(written_.id3v2.empty() ? ReasonCode::Id3v2TagLeftOut
                                                 : ReasonCode::Id3v2PicturesLeftOut);
        }
        if (!encoder_.lacksGaplessHeader()) return {};
        Reason warning(ReasonCode::NoGaplessHeader);
        warning.number = bitRate_;
        warning.rate = outputRate_;
        return warning;
    }
    WrittenTarget Written() const override { return written_; }

  private:
    void SetHeaderGains(const ReplayGainValues& values) {
        encoder_.SetHeaderGains(LameTagGains{values.trackPeak, values.trackGain, values.albumGain});
    }

    AudioFormat format_;
    CMp3Encoder encoder_;
    WrittenTarget written_;
    int32_t bitRate_ = 0;
    int32_t outputRate_ = 0;
    std::string tagLeftOut_;          // what of the tag did not fit its size field
    std::optional<FullTag> lateTag_;  // the tag whose fields come measured
    int32_t id3v2Version_ = 0;
    Reason lateFailure_;
};

}  // namespace

// MP3 through LAME, with an ID3v2 tag before the first frame and an ID3v1 tag at the end.
std::unique_ptr<PcmSink> OpenMp3Sink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, Reason& failure) {
    auto sink = std::make_unique<Mp3Sink>();
    if (!sink->Open(settings, source, descriptor, failure)) return nullptr;
    return sink;
}

}  // namespace sonalto
