/*
 * Puts three decoders behind one PcmSource interface, so a conversion reads PCM and tags without
 * knowing the file type. MakeSource picks the class, Open must succeed before the rest is used,
 * and Read is then called until it returns something other than Samples. The classes differ mainly
 * in how they turn a decoder's result into a ReadOutcome and in the kind of tags they return.
 */
#include "convert/pcm_source.h"

#include <algorithm>

#include "base/format_code.h"
#include "codecs/mp3_decoder.h"
#include "codecs/ogg_decoder.h"
#include "codecs/wav_reader.h"
#include "tags/wav_tags.h"

namespace sonalto {

namespace {

// WAV files: the count alone decides; a chunk may come with endOfStream already set.
class WavSource : public PcmSource {
  public:
    explicit WavSource(SourceOptions options) { reader_.SetDownmix(options.downmixSurround); }
    bool Open(const std::string& path) override {
        path_ = path;
        // Both steps must succeed; PrepareRead runs only on a file that opened.
        return reader_.Open(path) && reader_.PrepareRead();
    }
    std::string OpenFailure() const override { return reader_.openFailure; }
    AudioFormat Format() const override {
        return {reader_.outChannels, static_cast<int32_t>(reader_.sampleRate), reader_.outBits};
    }
    uint32_t TotalSamples() const override { return reader_.totalSamples; }
    bool LengthStated() const override { return reader_.lengthStated; }
    ReadOutcome Read(PcmChunk& chunk) override {
        reader_.ReadChunk(chunk);
        // The count is tested rather than endOfStream, so a last chunk that carries both samples
        // and the end flag is still converted. The next Read, with a count of 0, reports the end.
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    // The reader skips the tag chunks; TagLib reads them only when a target keeps them.
    SourceTags Tags() override {
        // Reads the tags from the file by the path stored in Open, apart from the reader's own
        // position in the samples. A file without tags gives the empty alternative of SourceTags.
        std::optional<FullTag> tag = ReadWavTags(path_);
        if (!tag) return std::monostate{};
        return std::move(*tag);
    }

  private:
    CWavReader reader_;
    std::string path_;
};

// MP3 files: a failed read before the end of the file is a decoding error.
class Mp3Source : public PcmSource {
  public:
    bool Open(const std::string& path) override { return decoder_.Open(path); }
    std::string OpenFailure() const override { return decoder_.openFailure(); }
    AudioFormat Format() const override { return {decoder_.channels(), decoder_.sampleRate(), 16}; }
    uint32_t TotalSamples() const override { return decoder_.totalSamples(); }
    bool LengthStated() const override { return decoder_.lengthStated(); }
    ReadOutcome Read(PcmChunk& chunk) override {
        // endOfStream separates the two kinds of failed read: set, the file is simply finished;
        // clear, decoding broke off early and the conversion must fail.
        if (!decoder_.Read(chunk)) {
            return chunk.endOfStream ? ReadOutcome::End : ReadOutcome::Error;
        }
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    SourceTags Tags() override {
        Mp3SourceTags tags;
        if (const auto* block = decoder_.GetId3v1Tag()) tags.id3v1 = *block;
        if (const FullTag* tag = decoder_.GetId3v2Tag()) tags.id3v2 = *tag;
        // Either tag alone is enough to return the pair; only when both are absent does the source
        // count as untagged.
        if (!tags.id3v1 && !tags.id3v2) return std::monostate{};
        return tags;
    }

  private:
    CMp3Decoder decoder_;
};

// OGG Vorbis files: reads never fail; a wider stream arrives as its front pair or its mix.
class OggSource : public PcmSource {
  public:
    explicit OggSource(SourceOptions options) { decoder_.SetDownmix(options.downmixSurround); }
    bool Open(const std::string& path) override { return decoder_.Open(path); }
    std::string OpenFailure() const override { return decoder_.openFailure; }
    AudioFormat Format() const override {
        // The decoder's own channel count can exceed what a sink is given, so it is capped: a
        // 6-channel stream is announced as 2, a mono one stays 1.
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

std::unique_ptr<PcmSource> MakeSource(FormatCode sourceFormat, SourceOptions options) {
    switch (sourceFormat) {
        case FORMAT_WAV:
            return std::make_unique<WavSource>(options);
        case FORMAT_MP3:
            // The options do not reach this source, so downmixSurround has no effect on MP3 input.
            return std::make_unique<Mp3Source>();
        case FORMAT_OGG:
            return std::make_unique<OggSource>(options);
        default:
            return nullptr;
    }
}

}  // namespace sonalto
