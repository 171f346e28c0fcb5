#include "convert/pcm_sink.h"

#include <unistd.h>

#include "base/format_code.h"
#include "base/system_message.h"
#include "codecs/mp3_encoder.h"
#include "codecs/ogg_encoder.h"
#include "codecs/wav_writer.h"
#include "convert/replay_gain_rule.h"
#include "convert/target_format.h"
#include "tags/id3v2.h"

namespace sonalto {

namespace {

std::string Kbps(int32_t bitsPerSecond) {
    return std::to_string(bitsPerSecond / 1000) + " kbit/s";
}

// "44100 Hz, 2 channels"
std::string RateAndChannels(int32_t sampleRate, int32_t channels) {
    return std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
           (channels == 1 ? " channel" : " channels");
}

class WavSink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              std::string& failure) {
        format_ = ChooseWavTarget(settings, source.pcm).pcm;
        if (writer_.Create(descriptor, format_.channels == 2 ? 1 : 0,
                           static_cast<uint16_t>(format_.bitsPerSample),
                           static_cast<uint32_t>(format_.sampleRate))) {
            return true;
        }
        failure = WriteFailure();
        return false;
    }
    std::string WriteFailure() const override { return WriteFailureReason(writer_.writeError()); }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        if (format_.bitsPerSample == 8) {
            return writer_.Write8(static_cast<const uint8_t*>(left),
                                  static_cast<const uint8_t*>(right), count);
        }
        return writer_.Write16(static_cast<const int16_t*>(left),
                               static_cast<const int16_t*>(right), count);
    }
    bool Finish() override { return writer_.Close(); }

  private:
    AudioFormat format_;
    CWavWriter writer_;
};

class OggSink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              std::string& failure) {
        const OggTarget target = ChooseOggTarget(settings, source.pcm);
        format_ = target.pcm;
        if (!encoder_.Open(descriptor)) {
            failure = WriteFailure();
            return false;
        }
        const bool ready =
            target.quality
                ? encoder_.SetupQuality(format_.sampleRate, format_.channels, *target.quality)
                : encoder_.Setup(format_.sampleRate, format_.channels, target.nominalBitRate);
        if (!ready) {
            failure = "the OGG encoder refused " +
                      RateAndChannels(format_.sampleRate, format_.channels) + ", " +
                      (target.quality ? "quality " + std::to_string(*target.quality)
                                      : Kbps(target.nominalBitRate));
            return false;
        }
        auto comments =
            OggTargetComments(settings.OGGID3TagOpt, settings.OGGID3Tag, source.path, source.tags);
        // Measured fields are written whatever else the tag holds.
        if (!comments && source.replayGain) comments.emplace();
        if (comments) {
            ApplyReplayGainRule(*comments, settings, source.levelDb, source.replayGain);
            encoder_.AddComments(*comments);
        }
        if (encoder_.WriteHeaders()) return true;
        failure = WriteFailure();
        return false;
    }
    std::string WriteFailure() const override { return WriteFailureReason(encoder_.writeError()); }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        return encoder_.Encode(static_cast<const int16_t*>(left),
                               static_cast<const int16_t*>(right), count);
    }
    bool Finish() override {
        const bool ended = encoder_.Encode(nullptr, nullptr, 0);
        return encoder_.Close() && ended;
    }

  private:
    AudioFormat format_;
    COggEncoder encoder_;
};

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
            if (!encoder_.WriteId3v2Tag(BuildId3v2(*tag, settings.ID3v2Version))) {
                failure = WriteFailure();
                return false;
            }
        }
        if (const auto block =
                Mp3TargetTag(settings.ID3TagOpt, settings.ID3Tag, source.path, source.tags)) {
            encoder_.SetId3v1Tag(*block);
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
            return true;
        }
        failure = "the MP3 encoder refused " +
                  RateAndChannels(format_.sampleRate, format_.channels) + ", " +
                  (target.vbrQuality ? "VBR quality V" + std::to_string(*target.vbrQuality)
                                     : std::to_string(target.bitRate) + " kbit/s") +
                  " at " + std::to_string(target.outputRate) + " Hz";
        return false;
    }
    std::string WriteFailure() const override { return WriteFailureReason(encoder_.writeError()); }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        return encoder_.Encode(static_cast<const int16_t*>(left),
                               static_cast<const int16_t*>(right), count);
    }
    bool Finish() override {
        // Read before Close, which lets the LAME handle go.
        outputRate_ = encoder_.outputSampleRate();
        return encoder_.Close();
    }
    std::string FinishWarning() const override {
        if (!encoder_.lacksGaplessHeader()) return {};
        return "no gapless header fits a " + std::to_string(bitRate_) + " kbit/s frame at " +
               std::to_string(outputRate_) +
               " Hz, so players keep the encoder's delay and padding (silence at both ends)";
    }

  private:
    AudioFormat format_;
    CMp3Encoder encoder_;
    int32_t bitRate_ = 0;
    int32_t outputRate_ = 0;
};

template <typename Sink>
std::unique_ptr<PcmSink> Opened(const AppSettings& settings, const SinkSource& source,
                                int descriptor, std::string& failure) {
    auto sink = std::make_unique<Sink>();
    if (!sink->Open(settings, source, descriptor, failure)) return nullptr;
    return sink;
}

}  // namespace

std::unique_ptr<PcmSink> OpenSink(FormatCode targetFormat, const AppSettings& settings,
                                  const SinkSource& source, int descriptor, std::string& failure) {
    switch (targetFormat) {
        case FORMAT_OGG:
            return Opened<OggSink>(settings, source, descriptor, failure);
        case FORMAT_MP3:
            return Opened<Mp3Sink>(settings, source, descriptor, failure);
        case FORMAT_WAV:
            return Opened<WavSink>(settings, source, descriptor, failure);
        default:
            ::close(descriptor);
            failure = "no encoder for this target format";
            return nullptr;
    }
}

}  // namespace sonalto
