/*
 * Presents the MP3 decoder as a PcmSource, passing on its format, chunks, warnings and ID3 tags.
 * It keeps no state besides the decoder, and the output type is set on construction, before Open.
 */
#include "codecs/decoders/mp3_decoder.h"
#include "convert/sources/source_decoders.h"

namespace sonalto {

namespace {

// MP3 files: a failed read before the end of the file is a decoding error.
class Mp3Source : public PcmSource {
  public:
    explicit Mp3Source(SourceOptions options) { decoder_.SetFloatOutput(options.lossyAsFloat); }
    bool Open(const std::string& path) override { return decoder_.Open(path); }
    Reason OpenFailure() const override { return Reason(decoder_.OpenFailure()); }
    AudioFormat Format() const override {
        // Format follows the decoder's own float switch, so the announced type matches the chunks
        // it fills: 32-bit float or 16-bit integer.
        if (decoder_.floatOutput()) return {decoder_.channels(), decoder_.sampleRate(), 32, true};
        return {decoder_.channels(), decoder_.sampleRate(), 16};
    }
    uint32_t TotalSamples() const override { return decoder_.totalSamples(); }
    // The decoder itself warns when the stream falls short of its header or its frames.
    bool LengthStated() const override { return false; }
    ReadOutcome Read(PcmChunk& chunk) override {
        if (!decoder_.Read(chunk)) {
            // A false return covers both the end of the file and a failure; only endOfStream tells
            // them apart.
            return chunk.endOfStream ? ReadOutcome::End : ReadOutcome::Error;
        }
        // A successful read that brings no samples also counts as the end, so the caller is never
        // handed an empty chunk as Samples.
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    std::string ReadFailure() const override { return decoder_.readFailure(); }
    // A stream that ended without an error but gave no samples still fails; a single sample is
    // enough for the empty Reason.
    Reason EndFailure(uint64_t samplesRead) const override {
        return samplesRead == 0 ? Reason(ReasonCode::Mp3DecodesToNothing) : Reason();
    }
    std::vector<Reason> Warnings() const override { return decoder_.warnings(); }
    SourceTags Tags() override {
        Mp3SourceTags tags;
        if (const auto* block = decoder_.GetId3v1Tag()) tags.id3v1 = *block;
        if (const FullTag* tag = decoder_.GetId3v2Tag()) tags.id3v2 = *tag;
        // With neither tag present the result is monostate, not a pair of empty tags, so a caller
        // can tell an untagged file.
        if (!tags.id3v1 && !tags.id3v2) return std::monostate{};
        return tags;
    }

  private:
    CMp3Decoder decoder_;
};

}  // namespace

std::unique_ptr<PcmSource> MakeMp3Source(SourceOptions options) {
    return std::make_unique<Mp3Source>(options);
}

}  // namespace sonalto
