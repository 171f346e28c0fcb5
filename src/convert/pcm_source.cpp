#include "convert/pcm_source.h"

#include <algorithm>

#include "base/format_code.h"
#include "codecs/flac_decoder.h"
#include "codecs/mp3_decoder.h"
#include "codecs/ogg_decoder.h"
#include "codecs/opus_decoder.h"
#include "codecs/sndfile_decoder.h"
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
        if (chunk.count > 0) return ReadOutcome::Samples;
        return reader_.readFailure.empty() ? ReadOutcome::End : ReadOutcome::Error;
    }
    std::string ReadFailure() const override { return reader_.readFailure; }
    std::vector<std::string> Warnings() const override { return reader_.Warnings(); }
    // The reader skips the tag chunks; TagLib reads them only when a target keeps them.
    SourceTags Tags() override {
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
    // The decoder itself warns when the stream falls short of its header or its frames.
    bool LengthStated() const override { return false; }
    ReadOutcome Read(PcmChunk& chunk) override {
        if (!decoder_.Read(chunk)) {
            return chunk.endOfStream ? ReadOutcome::End : ReadOutcome::Error;
        }
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    std::string ReadFailure() const override { return decoder_.readFailure(); }
    std::string EndFailure(uint64_t samplesRead) const override {
        return samplesRead == 0 ? "the MP3 stream decodes to no audio" : std::string();
    }
    std::vector<std::string> Warnings() const override { return decoder_.warnings(); }
    SourceTags Tags() override {
        Mp3SourceTags tags;
        if (const auto* block = decoder_.GetId3v1Tag()) tags.id3v1 = *block;
        if (const FullTag* tag = decoder_.GetId3v2Tag()) tags.id3v2 = *tag;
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
        return {std::min(decoder_.channels, 2), decoder_.sampleRate, 16};
    }
    uint32_t TotalSamples() const override { return decoder_.totalSamples; }
    ReadOutcome Read(PcmChunk& chunk) override {
        decoder_.Read(chunk);
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    SourceTags Tags() override { return decoder_.AllComments(); }
    bool SeekExactly(uint64_t sample) override { return decoder_.SeekToSample(sample); }
    bool Gapless() const override { return decoder_.readErrors() == 0; }

  private:
    COggDecoder decoder_;
};

// FLAC files, native or in Ogg: a fatal decoding error fails the conversion; damaged frames and
// audio that does not match the MD5 signature are told once the stream has ended.
class FlacSource : public PcmSource {
  public:
    explicit FlacSource(SourceOptions options) { decoder_.SetDownmix(options.downmixSurround); }
    bool Open(const std::string& path) override { return decoder_.Open(path); }
    std::string OpenFailure() const override { return decoder_.openFailure; }
    AudioFormat Format() const override {
        return {decoder_.outChannels(), decoder_.sampleRate, 16};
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
    std::string Damage() const override { return decoder_.Damage(); }

  private:
    CFlacDecoder decoder_;
};

// Opus files: always 48 kHz; a decoding error the stream cannot go on from fails the conversion.
class OpusSource : public PcmSource {
  public:
    explicit OpusSource(SourceOptions options) { decoder_.SetDownmix(options.downmixSurround); }
    bool Open(const std::string& path) override { return decoder_.Open(path); }
    std::string OpenFailure() const override { return decoder_.openFailure; }
    AudioFormat Format() const override {
        return {decoder_.outChannels(), COpusDecoder::kOutputRate, 16};
    }
    uint32_t TotalSamples() const override { return static_cast<uint32_t>(decoder_.totalSamples); }
    ReadOutcome Read(PcmChunk& chunk) override {
        if (!decoder_.Read(chunk)) return ReadOutcome::Error;
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    SourceTags Tags() override { return decoder_.comments; }

  private:
    COpusDecoder decoder_;
};

// AIFF, AIFF-C and Wave64 files through libsndfile: the count alone decides, like WAV files.
class SndfileSource : public PcmSource {
  public:
    SndfileSource(SndfileContainer container, SourceOptions options) : container_(container) {
        decoder_.SetDownmix(options.downmixSurround);
    }
    bool Open(const std::string& path) override { return decoder_.Open(path, container_); }
    std::string OpenFailure() const override { return decoder_.openFailure; }
    AudioFormat Format() const override {
        return {decoder_.outChannels(), decoder_.sampleRate, 16};
    }
    uint32_t TotalSamples() const override { return static_cast<uint32_t>(decoder_.totalSamples); }
    bool LengthStated() const override {
        return decoder_.totalSamples > 0 && decoder_.totalSamples <= UINT32_MAX;
    }
    ReadOutcome Read(PcmChunk& chunk) override {
        decoder_.Read(chunk);
        return chunk.count > 0 ? ReadOutcome::Samples : ReadOutcome::End;
    }
    SourceTags Tags() override { return std::monostate{}; }

  private:
    SndfileContainer container_;
    CSndfileDecoder decoder_;
};

}  // namespace

std::string PcmSource::EndFailure(uint64_t samplesRead) const {
    const uint32_t announced = TotalSamples();
    if (samplesRead > 0 || announced == 0 || announced == 0xFFFFFFFF) return {};
    return "the source decodes to no audio of the " + std::to_string(announced) +
           " samples it announces";
}

std::unique_ptr<PcmSource> MakeSource(FormatCode sourceFormat, SourceOptions options) {
    switch (sourceFormat) {
        case FORMAT_WAV:
            return std::make_unique<WavSource>(options);
        case FORMAT_MP3:
            return std::make_unique<Mp3Source>();
        case FORMAT_OGG:
            return std::make_unique<OggSource>(options);
        case FORMAT_FLAC:
            return std::make_unique<FlacSource>(options);
        case FORMAT_OPUS:
            return std::make_unique<OpusSource>(options);
        case FORMAT_AIFF:
            return std::make_unique<SndfileSource>(SndfileContainer::Aiff, options);
        case FORMAT_W64:
            return std::make_unique<SndfileSource>(SndfileContainer::Wave64, options);
        default:
            return nullptr;
    }
}

}  // namespace sonalto
