#include "codecs/decoders/flac_decoder.h"
#include "convert/sources/source_decoders.h"

namespace sonalto {

namespace {

// FLAC files, native or in Ogg: a fatal decoding error fails the conversion; damaged frames and
// audio that does not match the MD5 signature are told once the stream has ended.
class FlacSource : public PcmSource {
  public:
    explicit FlacSource(SourceOptions options) { decoder_.SetDownmix(options.downmixSurround); }
    bool Open(const std::string& path) override { return decoder_.Open(path); }
    Reason OpenFailure() const override { return Reason(decoder_.OpenFailure()); }
    AudioFormat Format() const override {
        return {decoder_.outChannels(), decoder_.sampleRate, decoder_.outBits()};
    }
    uint32_t TotalSamples() const override { return static_cast<uint32_t>(decoder_.totalSamples); }
    bool LengthStated() const override {
        return decoder_.totalSamples > 0 && decoder_.totalSamples <= UINT32_MAX;
    }
    ReadOutcome Read(PcmChunk& chunk) override {
        if (!decoder_.Read(chunk)) return ReadOutcome::Error;
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    SourceTags Tags() override { return decoder_.AllComments(); }
    Reason Damage() const override { return decoder_.Damage(); }

  private:
    CFlacDecoder decoder_;
};

}  // namespace

std::unique_ptr<PcmSource> MakeFlacSource(SourceOptions options) {
    return std::make_unique<FlacSource>(options);
}

}  // namespace sonalto
