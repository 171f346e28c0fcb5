#include <algorithm>

#include "codecs/decoders/ogg_decoder.h"
#include "convert/sources/source_decoders.h"

namespace sonalto {

namespace {

// OGG Vorbis files: reads never fail; a wider stream arrives as its front pair or its mix.
class OggSource : public PcmSource {
  public:
    explicit OggSource(SourceOptions options) { decoder_.SetDownmix(options.downmixSurround); }
    bool Open(const std::string& path) override { return decoder_.Open(path); }
    std::string OpenFailure() const override { return decoder_.openFailure; }
    AudioFormat Format() const override {
        return {std::min(decoder_.channels, 2), decoder_.sampleRate, 16};
    }
    uint32_t TotalSamples() const override { return decoder_.totalSamples; }
    ReadOutcome Read(PcmChunk& chunk) override {
        decoder_.Read(chunk);
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    SourceTags Tags() override { return decoder_.AllComments(); }

  private:
    COggDecoder decoder_;
};

}  // namespace

std::unique_ptr<PcmSource> MakeOggSource(SourceOptions options) {
    return std::make_unique<OggSource>(options);
}

}  // namespace sonalto
