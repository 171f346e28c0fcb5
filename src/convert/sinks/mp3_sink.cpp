#include "base/system_message.h"
#include "codecs/encoders/mp3_encoder.h"
#include "convert/replay_gain_rule.h"
#include "convert/sinks/sink_texts.h"
#include "convert/sinks/target_sinks.h"
#include "convert/target_format.h"
#include "settings/option_codes.h"
#include "tags/id3v2.h"
#include "tags/target_tags.h"

namespace sonalto {

namespace {

class Mp3Sink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              std::string& failure) {
        const Mp3Target target = ChooseMp3Target(settings, source.pcm);
        format_ = target.pcm;
        if (!encoder_.Open(descriptor)) {
            failure = WriteFailure();
            return false;
        }
        auto tag = Mp3TargetFullTag(settings.ID3TagOpt, settings.ID3Tag, source.path, source.tags);
        if (!tag && source.replayGain) tag.emplace();
        if (tag) {
            ApplyReplayGainRule(*tag, settings, source.levelDb, source.replayGain);
            written_.id3v2 = BuildId3v2(*tag, settings.ID3v2Version, &tagLeftOut_);
            if (!encoder_.WriteId3v2Tag(written_.id3v2)) {
                failure = WriteFailure();
                return false;
            }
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
        failure = "the MP3 encoder refused " +
                  RateAndChannels(format_.sampleRate, format_.channels) + ", " +
                  (target.vbrQuality ? "VBR quality V" + std::to_string(*target.vbrQuality)
                                     : std::to_string(target.bitRate) + " kbit/s") +
                  " at " + std::to_string(target.outputRate) + " Hz";
        return false;
    }
    std::string WriteFailure() const override {
        if (encoder_.writeError() == 0 && encoder_.encodeError() != 0) {
            return "the MP3 encoder cannot encode " +
                   RateAndChannels(format_.sampleRate, format_.channels) + " (LAME error " +
                   std::to_string(encoder_.encodeError()) + ")";
        }
        return WriteFailureReason(encoder_.writeError());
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
    std::string FinishWarning() const override {
        if (!tagLeftOut_.empty()) {
            return tagLeftOut_ + " left out: larger than an ID3v2 tag can hold";
        }
        if (!encoder_.lacksGaplessHeader()) return {};
        return "no gapless header fits a " + std::to_string(bitRate_) + " kbit/s frame at " +
               std::to_string(outputRate_) +
               " Hz, so players keep the encoder's delay and padding (silence at both ends)";
    }
    WrittenTarget Written() const override { return written_; }

  private:
    AudioFormat format_;
    CMp3Encoder encoder_;
    WrittenTarget written_;
    int32_t bitRate_ = 0;
    int32_t outputRate_ = 0;
    std::string tagLeftOut_;  // what of the tag did not fit its size field
};

}  // namespace

// MP3 through LAME, with an ID3v2 tag before the first frame and an ID3v1 tag at the end.
std::unique_ptr<PcmSink> OpenMp3Sink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, std::string& failure) {
    auto sink = std::make_unique<Mp3Sink>();
    if (!sink->Open(settings, source, descriptor, failure)) return nullptr;
    return sink;
}

}  // namespace sonalto
