/*
 * Turns chunks of PCM into a FLAC file through an encoder that writes to a descriptor handed in by
 * the caller. Opening settles everything that precedes the audio: sample format, comments,
 * pictures and stream setup, in that order, because the encoder takes the tag as it starts. Chunks
 * then pass through Write in the format that Format reports, and Finish ends the stream. What was
 * written is recorded along the way, partly when the encoder starts and partly when it finishes.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "base/ascii_case.h"
#include "base/system_message.h"
#include "codecs/encoders/flac_encoder.h"
#include "convert/replay_gain_rule.h"
#include "convert/sinks/target_sinks.h"
#include "convert/target_format.h"
#include "tags/target_tags.h"

namespace sonalto {

namespace {

constexpr std::string_view kPictureKey = "METADATA_BLOCK_PICTURE=";

// A FLAC file holds its pictures in PICTURE blocks rather than among its comments: each
// readable METADATA_BLOCK_PICTURE comment moves into `pictures`, an unreadable one is dropped.
std::vector<TagPicture> TakePictures(VorbisComments& comments) {
    std::vector<TagPicture> pictures;
    // The predicate moves as well as selects: a comment with the key goes from the list whether or
    // not its value could be read. Letter case in the key is ignored, so "metadata_block_picture="
    // matches too.
    std::erase_if(comments, [&pictures](const std::string& comment) {
        if (!StartsWithIgnoringAsciiCase(comment, kPictureKey)) return false;
        if (auto picture =
                PictureOfCommentValue(std::string_view(comment).substr(kPictureKey.size()))) {
            pictures.push_back(std::move(*picture));
        }
        return true;
    });
    return pictures;
}

// libFLAC takes 32-bit integers at the stream's width: 16-bit samples are widened, 24-bit ones
// already come that way.
void Widen(const int16_t* from, int32_t* to, int32_t count) {
    // The value is kept, not scaled: -32768 stays -32768 and is not shifted up to fill a wider
    // sample.
    for (int32_t i = 0; i < count; ++i) to[i] = from[i];
}

class FlacSink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              Reason& failure) {
        const FlacTarget target = ChooseFlacTarget(settings, source.pcm);
        // Callers must deliver chunks in this format, which may differ from the source's own.
        format_ = target.pcm;
        if (!encoder_.Open(descriptor)) {
            failure = WriteFailure();
            return false;
        }
        auto comments =
            OggTargetComments(settings.FLACTagOpt, settings.FLACTag, source.path, source.tags);
        // Measured fields are written whatever else the tag holds.
        if (!comments && source.replayGain) comments.emplace();
        // With neither a tag nor measured gains the rule is not applied, and the encoder gets an
        // empty list.
        if (comments) ApplyReplayGainRule(*comments, settings, source.levelDb, source.replayGain);
        VorbisComments entries = comments.value_or(VorbisComments{});
        const std::vector<TagPicture> pictures = TakePictures(entries);

        FlacStreamSetup setup;
        setup.sampleRate = format_.sampleRate;
        setup.channels = format_.channels;
        setup.bitsPerSample = target.bitsPerSample;
        setup.compression = target.compression;
        // The seek table's points follow the source's length, at the rate written.
        if (source.pcm.sampleRate > 0) {
            // Multiplying before dividing keeps the fraction: 1000 samples going from 44100 to
            // 48000 Hz give 1088, while dividing first would give 0. A source rate of zero would
            // divide by zero, hence the check above.
            setup.expectedSamples = source.totalSamples *
                                    static_cast<uint64_t>(format_.sampleRate) /
                                    static_cast<uint64_t>(source.pcm.sampleRate);
        }
        if (!encoder_.Start(setup, entries, pictures)) {
            // The encoder's refusal of its parameters, as it stands.
            failure =
                encoder_.writeError() != 0
                    ? WriteFailure()
                    : Reason("the FLAC encoder refused " + std::to_string(format_.sampleRate) +
                             " Hz, " + std::to_string(format_.channels) + " channel(s), " +
                             std::to_string(target.bitsPerSample) + " bits" + Detail());
            return false;
        }
        written_.encoded = {format_.channels, format_.sampleRate, target.bitsPerSample};
        written_.comments = encoder_.Comments();
        // Pictures return to comment form here, so the record holds them in one list with the text
        // comments although the file keeps them apart.
        for (const TagPicture& picture : encoder_.Pictures()) {
            written_.comments.push_back(std::string(kPictureKey) + PictureCommentValue(picture));
        }
        return true;
    }
    // A system write error takes precedence over the encoder's own text, since a failed write can
    // be what stopped the encoder. Open uses this too, so it must work before the stream has
    // started.
    Reason WriteFailure() const override {
        if (encoder_.writeError() != 0) return WriteFault(encoder_.writeError());
        const std::string failure = encoder_.failure();
        return failure.empty() ? WriteFault(0) : Reason(ReasonCode::FlacEncoderFailed, failure);
    }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        if (count <= 0) return true;
        // These samples already arrive as 32-bit integers, so the caller's buffers go to the
        // encoder without a copy.
        if (format_.bitsPerSample == 24) {
            const std::array wide{static_cast<const int32_t*>(left),
                                  static_cast<const int32_t*>(right)};
            return encoder_.Encode(wide.data(), static_cast<uint32_t>(count));
        }
        const std::array planes{static_cast<const int16_t*>(left),
                                static_cast<const int16_t*>(right)};
        // Only the channels in use are widened. For mono the second buffer stays empty and the
        // right pointer is not read here.
        for (int32_t channel = 0; channel < format_.channels; ++channel) {
            std::vector<int32_t>& wide = wide_[static_cast<std::size_t>(channel)];
            // The buffers grow to the largest chunk seen and never shrink, so later chunks reuse
            // them. The chunk's own count, not the buffer's size, says how much is valid.
            if (wide.size() < static_cast<std::size_t>(count)) {
                wide.resize(static_cast<std::size_t>(count));
            }
            Widen(planes[static_cast<std::size_t>(channel)], wide.data(), count);
        }
        const std::array<const int32_t*, 2> wide{wide_[0].data(), wide_[1].data()};
        return encoder_.Encode(wide.data(), static_cast<uint32_t>(count));
    }
    bool Finish() override {
        if (!encoder_.Finish()) return false;
        // Taken only after a successful finish; after a failed one the record keeps its earlier
        // value.
        written_.flacFrames = encoder_.frames();
        return true;
    }
    WrittenTarget Written() const override { return written_; }
    Reason FinishWarning() const override {
        // An empty Reason means there is nothing to warn about.
        if (encoder_.left() == 0) return {};
        Reason warning(ReasonCode::FlacMetadataLeftOut);
        warning.number = static_cast<int32_t>(encoder_.left());
        return warning;
    }

  private:
    // Gives the encoder's text in brackets for the end of a refusal message, or nothing at all, so
    // that no empty brackets appear.
    std::string Detail() const {
        const std::string failure = encoder_.failure();
        return failure.empty() ? std::string() : " (" + failure + ")";
    }

    AudioFormat format_;
    CFlacEncoder encoder_;
    std::array<std::vector<int32_t>, 2> wide_;
    WrittenTarget written_;
};

}  // namespace

// FLAC at a compression level, 16 or 24 bits, with Vorbis comments and PICTURE blocks.
std::unique_ptr<PcmSink> OpenFlacSink(const AppSettings& settings, const SinkSource& source,
                                      int descriptor, Reason& failure) {
    auto sink = std::make_unique<FlacSink>();
    // A sink that failed to open is destroyed here and never reaches the caller, who gets null and
    // the reason in `failure`.
    if (!sink->Open(settings, source, descriptor, failure)) return nullptr;
    return sink;
}

}  // namespace sonalto
