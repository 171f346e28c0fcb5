/*
 * Turns separate left and right PCM into an Ogg Opus stream on an already open descriptor. Open
 * chooses the target parameters, attaches the encoder to the descriptor, hands it the tags and
 * starts it, in that order. Write then scales and interleaves each chunk into a reused float
 * buffer for the encoder, and Finish ends the stream. The format settled in Open decides how Write
 * reads its untyped pointers, so Open has to succeed before anything is written; OpenOpusSink
 * hands out a sink only then.
 */
#include <algorithm>
#include <vector>

#include "base/system_message.h"
#include "codecs/encoders/opus_encoder.h"
#include "convert/replay_gain_rule.h"
#include "convert/sinks/sink_texts.h"
#include "convert/sinks/target_sinks.h"
#include "convert/target_format.h"
#include "tags/replay_gain_tags.h"
#include "tags/target_tags.h"

namespace sonalto {

namespace {

// Full scale of a 16-bit sample as the float libopus encodes.
constexpr float kSampleScale = 1.0F / 32768.0F;

OpusEncoding EncodingOf(const OpusTarget& target, int32_t sourceBits) {
    OpusEncoding encoding;
    encoding.inputRate = target.pcm.sampleRate;
    encoding.channels = target.pcm.channels;
    // The target counts in kbit/s, the encoder in bit/s: 128 becomes 128000.
    encoding.bitRate = target.bitRate * 1000;
    // Any value other than the two tested here ends up as plain VBR, so the encoder always gets a
    // defined mode.
    encoding.control = target.rateControl == OPUS_CBR ? OpusRateControl::Cbr
                       : target.rateControl == OPUS_CONSTRAINED_VBR
                           ? OpusRateControl::ConstrainedVbr
                           : OpusRateControl::Vbr;
    encoding.complexity = target.complexity;
    encoding.signal = target.application == OPUS_VOICE ? OpusSignal::Voice : OpusSignal::Audio;
    // The depth comes from the source, not from the PCM handed to the encoder, and is held within
    // 8 to 24: a 32-bit source is passed on as 24.
    encoding.sourceBits = std::clamp(sourceBits, 8, 24);
    return encoding;
}

class OpusSink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              Reason& failure) {
        const OpusTarget target = ChooseOpusTarget(settings, source.pcm);
        format_ = target.pcm;
        if (!encoder_.Open(descriptor)) {
            failure = WriteFailure();
            return false;
        }
        // The same tag rule as an OGG target: Opus holds the same Vorbis comments, its gains as
        // R128 fields.
        auto comments =
            OggTargetComments(settings.OpusTagOpt, settings.OpusTag, source.path, source.tags);
        // Measured fields are written whatever else the tag holds.
        if (!comments && source.replayGain) comments.emplace();
        if (comments) {
            // The order matters: R128 fields become ReplayGain fields first, so that the rule
            // meets one kind of gain only, and its result is turned back into R128 before the
            // encoder gets it. The comments go in before Start.
            R128AsReplayGain(*comments);
            ApplyReplayGainRule(*comments, settings, source.levelDb, source.replayGain);
            ReplayGainAsR128(*comments);
            encoder_.AddComments(*comments);
        }
        std::string refusal;
        if (!encoder_.Start(EncodingOf(target, source.pcm.bitsPerSample), refusal)) {
            // The encoder's refusal of its parameters, as it stands.
            failure =
                Reason(refusal + " (" + RateAndChannels(format_.sampleRate, format_.channels) +
                       ", " + std::to_string(target.bitRate) + " kbit/s)");
            return false;
        }
        // Whatever the rate handed in, an Opus stream decodes at 48 kHz.
        written_.encoded = {format_.channels, kOpusDecodeRate, 16};
        // Read back from the encoder, since the local `comments` is empty when there was nothing
        // to add.
        written_.comments = encoder_.Comments();
        return true;
    }
    Reason WriteFailure() const override { return WriteFault(encoder_.writeError()); }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        // Whatever is not float is read as int16_t, so the chosen PCM has to be one of the two.
        // Floats pass unscaled; 16-bit samples are brought to the same range, -32768 to -1.0 and
        // 16384 to 0.5.
        if (format_.floating)
            return Interleave(static_cast<const float*>(left), static_cast<const float*>(right),
                              count, 1.0F);
        return Interleave(static_cast<const int16_t*>(left), static_cast<const int16_t*>(right),
                          count, kSampleScale);
    }
    bool Finish() override { return encoder_.Finish(); }
    WrittenTarget Written() const override { return written_; }

  private:
    static constexpr int32_t kOpusDecodeRate = 48000;

    // libopusenc takes interleaved floats at full scale 1.0.
    template <typename Sample>
    bool Interleave(const Sample* l, const Sample* r, int32_t count, float scale) {
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge size for resize.
        const auto samples = static_cast<std::size_t>(std::max(count, 0));
        // `count` is per channel: 960 stereo samples fill 1920 floats, ordered left, right, left,
        // right. With any other channel count only `l` is read, so `r` is never touched for mono.
        if (format_.channels == 2) {
            interleaved_.resize(samples * 2);
            for (std::size_t i = 0; i < samples; ++i) {
                interleaved_[2 * i] = static_cast<float>(l[i]) * scale;
                interleaved_[2 * i + 1] = static_cast<float>(r[i]) * scale;
            }
        } else {
            interleaved_.resize(samples);
            for (std::size_t i = 0; i < samples; ++i)
                interleaved_[i] = static_cast<float>(l[i]) * scale;
        }
        return encoder_.Encode(interleaved_.data(), count);
    }

    AudioFormat format_;
    COpusEncoder encoder_;
    WrittenTarget written_;
    std::vector<float> interleaved_;  // one chunk, grown once
};

}  // namespace

// Ogg Opus at a bit rate, with Vorbis comments (OpusTags) and R128 gains.
std::unique_ptr<PcmSink> OpenOpusSink(const AppSettings& settings, const SinkSource& source,
                                      int descriptor, Reason& failure) {
    auto sink = std::make_unique<OpusSink>();
    // On failure `failure` has been set by Open, and the half-opened sink is destroyed on return.
    if (!sink->Open(settings, source, descriptor, failure)) return nullptr;
    return sink;
}

}  // namespace sonalto
