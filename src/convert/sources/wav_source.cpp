#include "codecs/wav/wav_reader.h"
#include "convert/sources/source_decoders.h"
#include "tags/wav_tags.h"

namespace sonalto {

namespace {

// WAV files: the count alone decides; a chunk may come with endOfStream already set.
class WavSource : public PcmSource {
  public:
    explicit WavSource(SourceOptions options) { reader_.SetDownmix(options.downmixSurround); }
    bool Open(const std::string& path) override {
        path_ = path;
        return reader_.Open(path) && reader_.PrepareRead();
    }
    Reason OpenFailure() const override { return reader_.OpenFailure(); }
    AudioFormat Format() const override {
        return {reader_.outChannels, static_cast<int32_t>(reader_.sampleRate), reader_.outBits,
                reader_.outFloating};
    }
    uint32_t TotalSamples() const override { return reader_.totalSamples; }
    bool LengthStated() const override { return reader_.lengthStated; }
    ReadOutcome Read(PcmChunk& chunk) override {
        reader_.ReadChunk(chunk);
        if (chunk.count > 0) return ReadOutcome::Samples;
        return reader_.readFailure.empty() ? ReadOutcome::End : ReadOutcome::Error;
    }
    std::string ReadFailure() const override { return reader_.readFailure; }
    // A data chunk that states audio the file does not hold fails, as an empty one would.
    Reason EndFailure(uint64_t samplesRead) const override {
        const uint32_t stated = reader_.statedSamples();
        if (samplesRead > 0 || !reader_.lengthStated || stated == 0) return {};
        Reason failure(ReasonCode::NoAudioOfAnnounced);
        failure.position = stated;
        return failure;
    }
    // A data chunk that states more audio than the file holds is told as a code; an MPEG
    // stream's decoder says itself what it found.
    std::vector<Reason> Warnings() const override {
        std::vector<Reason> warnings;
        if (!reader_.lengthStated) {
            warnings = reader_.Warnings();
        } else if (reader_.statedSamples() > reader_.totalSamples) {
            Reason ends(ReasonCode::SourceEndsEarly);
            ends.position = reader_.totalSamples;
            ends.total = reader_.statedSamples();
            ends.rate = static_cast<int32_t>(reader_.sampleRate);
            warnings.push_back(ends);
        }
        warnings.insert(warnings.end(), tagWarnings_.begin(), tagWarnings_.end());
        return warnings;
    }
    // The reader skips the tag chunks; TagLib reads them only when a target keeps them.
    SourceTags Tags() override {
        tagWarnings_.clear();
        std::optional<FullTag> tag = ReadWavTags(path_, &tagWarnings_);
        if (!tag) return std::monostate{};
        return std::move(*tag);
    }

  private:
    CWavReader reader_;
    std::string path_;
    std::vector<Reason> tagWarnings_;
};

}  // namespace

std::unique_ptr<PcmSource> MakeWavSource(SourceOptions options) {
    return std::make_unique<WavSource>(options);
}

}  // namespace sonalto
