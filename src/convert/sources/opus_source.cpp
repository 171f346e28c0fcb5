/*
 * Presents the Opus decoder as a PcmSource and counts the samples it delivers. The options are set
 * on the decoder before Open; afterwards Read adds to the count, and Warnings reports it as the
 * place where a cut stream ends.
 */
#include <algorithm>

#include "codecs/decoders/opus_decoder.h"
#include "convert/sources/cut_sources.h"
#include "convert/sources/source_decoders.h"

namespace sonalto {

namespace {

// Opus files: always 48 kHz; a decoding error the stream cannot go on from fails the conversion.
class OpusSource : public PcmSource {
  public:
    explicit OpusSource(SourceOptions options) {
        decoder_.SetDownmix(options.downmixSurround);
        decoder_.SetFloatOutput(options.lossyAsFloat);
    }
    bool Open(const std::string& path) override {
        path_ = path;
        delivered_ = 0;
        return decoder_.Open(path);
    }
    Reason OpenFailure() const override { return Reason(decoder_.OpenFailure()); }
    AudioFormat Format() const override {
        // Depth and float flag come from the same switch and have to agree: 32 with true, 16 with
        // false.
        return {decoder_.outChannels(), COpusDecoder::kOutputRate, decoder_.floatOutput() ? 32 : 16,
                decoder_.floatOutput()};
    }
    uint32_t TotalSamples() const override { return static_cast<uint32_t>(decoder_.totalSamples); }
    ReadOutcome Read(PcmChunk& chunk) override {
        // Returns before the count is touched, so a failed read leaves it at the last good chunk.
        if (!decoder_.Read(chunk)) return ReadOutcome::Error;
        delivered_ += static_cast<uint64_t>(std::max(chunk.count, 0));
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    std::vector<Reason> Warnings() const override {
        // The count is in samples of the decoder's output rate, so that rate goes with it: 96000
        // samples at 48 kHz place the cut at 2 seconds.
        return CutOggWarnings(path_, delivered_, COpusDecoder::kOutputRate);
    }
    SourceTags Tags() override { return decoder_.comments; }

  private:
    COpusDecoder decoder_;
    std::string path_;
    uint64_t delivered_ = 0;
};

}  // namespace

std::unique_ptr<PcmSource> MakeOpusSource(SourceOptions options) {
    return std::make_unique<OpusSource>(options);
}

}  // namespace sonalto
