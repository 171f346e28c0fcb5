/*
 * Presents the Ogg Vorbis decoder as a PcmSource and keeps count of the position reached. Read
 * advances that count, SeekExactly moves it, and Warnings uses it with the stored path to tell
 * where a cut stream ends.
 */
#include <algorithm>

#include "codecs/decoders/ogg_decoder.h"
#include "convert/sources/cut_sources.h"
#include "convert/sources/source_decoders.h"

namespace sonalto {

namespace {

// OGG Vorbis files: reads never fail; a wider stream arrives as its front pair or its mix.
class OggSource : public PcmSource {
  public:
    explicit OggSource(SourceOptions options) {
        decoder_.SetDownmix(options.downmixSurround);
        decoder_.SetFloatOutput(options.lossyAsFloat);
    }
    bool Open(const std::string& path) override {
        path_ = path;
        // Reset with each Open, so a reused source does not add to the count of the file before.
        delivered_ = 0;
        return decoder_.Open(path);
    }
    Reason OpenFailure() const override { return Reason(decoder_.OpenFailure()); }
    AudioFormat Format() const override {
        // The decoder's channel count can exceed two, while chunks carry at most a pair, so 6
        // channels are announced as 2.
        if (decoder_.floatOutput())
            return {std::min(decoder_.channels, 2), decoder_.sampleRate, 32, true};
        return {std::min(decoder_.channels, 2), decoder_.sampleRate, 16};
    }
    uint32_t TotalSamples() const override { return decoder_.totalSamples; }
    ReadOutcome Read(PcmChunk& chunk) override {
        decoder_.Read(chunk);
        // Clamped first, as a negative count cast to unsigned would make the total jump.
        delivered_ += static_cast<uint64_t>(std::max(chunk.count, 0));
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    std::vector<Reason> Warnings() const override {
        return CutOggWarnings(path_, delivered_, decoder_.sampleRate);
    }
    SourceTags Tags() override { return decoder_.AllComments(); }
    bool SeekExactly(uint64_t sample) override {
        // The count is a position in the stream, not a sum of samples read: after a seek to 48000
        // and a read of 1000 it stands at 49000.
        delivered_ = sample;
        return decoder_.SeekToSample(sample);
    }
    // Depends on the reads so far, so the answer can change from true to false as decoding goes
    // on.
    bool Gapless() const override { return decoder_.readErrors() == 0; }

  private:
    COggDecoder decoder_;
    std::string path_;
    uint64_t delivered_ = 0;
};

}  // namespace

std::unique_ptr<PcmSource> MakeOggSource(SourceOptions options) {
    return std::make_unique<OggSource>(options);
}

}  // namespace sonalto
