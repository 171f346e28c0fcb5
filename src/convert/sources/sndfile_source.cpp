#include <algorithm>

#include "base/reason.h"
#include "codecs/decoders/container_ends.h"
#include "codecs/decoders/sndfile_decoder.h"
#include "convert/sources/cut_sources.h"
#include "convert/sources/source_decoders.h"
#include "tags/aiff_tags.h"

namespace sonalto {

namespace {

// AIFF, AIFF-C and Wave64 files through libsndfile: the count alone decides, like WAV files.
class SndfileSource : public PcmSource {
  public:
    SndfileSource(SndfileContainer container, SourceOptions options) : container_(container) {
        decoder_.SetDownmix(options.downmixSurround);
    }
    bool Open(const std::string& path) override {
        path_ = path;
        delivered_ = 0;
        return decoder_.Open(path, container_);
    }
    Reason OpenFailure() const override { return Reason(decoder_.OpenFailure()); }
    AudioFormat Format() const override {
        return {decoder_.outChannels(), decoder_.sampleRate, decoder_.outBits,
                decoder_.outFloating};
    }
    uint32_t TotalSamples() const override { return static_cast<uint32_t>(decoder_.totalSamples); }
    bool LengthStated() const override {
        return decoder_.totalSamples > 0 && decoder_.totalSamples <= UINT32_MAX;
    }
    ReadOutcome Read(PcmChunk& chunk) override {
        decoder_.Read(chunk);
        delivered_ += static_cast<uint64_t>(std::max(chunk.count, 0));
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    // libsndfile counts the frames that are there; the header says how many there were. Only a
    // header that promises more than libsndfile counts is told here (the chunk loop tells the
    // rest).
    std::vector<Reason> Warnings() const override {
        const std::optional<uint64_t> stated = container_ == SndfileContainer::Aiff
                                                   ? AiffStatedFrames(path_)
                                                   : Wave64StatedFrames(path_);
        if (!stated || !EndsShortOf(decoder_.totalSamples, *stated, decoder_.sampleRate) ||
            !EndsShortOf(delivered_, *stated, decoder_.sampleRate)) {
            return {};
        }
        Reason ends(ReasonCode::SourceEndsEarly);
        ends.position = delivered_;
        ends.total = *stated;
        ends.rate = decoder_.sampleRate;
        return {ends};
    }
    // An AIFF file's "ID3 " chunk, which libsndfile skips; TagLib reads it only when a target
    // keeps it. Wave64 files carry no tag TagLib reads.
    SourceTags Tags() override {
        if (container_ != SndfileContainer::Aiff) return std::monostate{};
        std::optional<FullTag> tag = ReadAiffTags(path_);
        if (!tag) return std::monostate{};
        return std::move(*tag);
    }

  private:
    SndfileContainer container_;
    std::string path_;
    CSndfileDecoder decoder_;
    uint64_t delivered_ = 0;
};

}  // namespace

std::unique_ptr<PcmSource> MakeAiffSource(SourceOptions options) {
    return std::make_unique<SndfileSource>(SndfileContainer::Aiff, options);
}

std::unique_ptr<PcmSource> MakeW64Source(SourceOptions options) {
    return std::make_unique<SndfileSource>(SndfileContainer::Wave64, options);
}

}  // namespace sonalto
