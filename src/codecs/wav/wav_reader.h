#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/owned_file.h"
#include "base/reason.h"
#include "codecs/pcm_chunk.h"

namespace sonalto {

class CImaAdpcmDecoder;
class CMsAdpcmDecoder;
class GsmBlockDecoder;
class CMp3Decoder;
class StereoDownmix;

// Opens a RIFF WAVE file, accepts or refuses its encoding, reports its properties, and delivers
// its first two channels at the resolution of its data: 8, 16, 24 or 32-bit PCM as it is, float
// data (32 or 64 bits) as float samples, every other encoding as 16 bits. Accepted: PCM 8/16/24/32,
// float 32/64, A-law, mu-law, IMA ADPCM, Microsoft ADPCM, GSM 06.10 (WAV49), MPEG audio.
// Open refuses encodings the delivery paths cannot serve: G.711 and GSM with other than one
// or two channels, ADPCM with other than one or two channels, a block too small for its
// header or too few samples per block.
class CWavReader {
  public:
    CWavReader();
    virtual ~CWavReader();
    CWavReader(const CWavReader&) = delete;
    CWavReader& operator=(const CWavReader&) = delete;

    bool Open(const std::string& path);
    // Before PrepareRead: a file of more than two channels is mixed down to stereo (by its
    // channel mask, or the usual WAV order) instead of delivering its first two channels.
    void SetDownmix(bool downmix) { downmixWanted_ = downmix; }
    // Once after Open, before the first ReadChunk: chooses the chunk reader, allocates buffers.
    bool PrepareRead();
    // Up to kMaxChunkSamples samples per channel of width outBits; true when count > 0
    // (MPEG data: the MPEG decoder's result).
    bool ReadChunk(PcmChunk& chunk);
    // After PrepareRead: moves `frames` frames on in the data, so that several readers can each
    // read their own stretch of one file. PCM, float and G.711 data only (their frames all have
    // one size); false for other data or beyond the end.
    bool SkipFrames(uint64_t frames);
    // What the user should learn once the data has been read (MPEG data: format changes, lost
    // frames).
    std::vector<Reason> Warnings() const;
    // The length the "data" chunk states: totalSamples, or more for a file cut short.
    uint32_t statedSamples() const { return std::max(statedSamples_, totalSamples); }
    // Closes the file, releases buffers and decoders; the properties keep their values.
    void Close();

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    uint32_t totalSamples = 0;
    uint64_t dataSize = 0;  // 64-bit: an RF64 file's data may exceed 4 GiB
    uint64_t dataRemaining = 0;
    // An RF64 (or BW64) file: the sizes beyond 32 bits are in its "ds64" chunk.
    bool rf64 = false;
    // True when totalSamples follows from the size the "data" chunk states: not for a size of
    // 0 ("to the end of the file") nor for MPEG data, whose length is an estimate.
    bool lengthStated = false;
    int32_t outBits = 0;
    bool outFloating = false;  // float samples (outBits 32)
    int32_t outChannels = 0;
    // The extensible form (format tag 0xFFFE): formatTag then holds the subformat's plain tag.
    bool extensible = false;
    uint16_t validBitsPerSample = 0;  // bitsPerSample unless the extensible form says fewer
    uint32_t channelMask = 0;         // speaker positions of the extensible form; 0 when unsaid
    // Why the last Open (or PrepareRead) failed, in a few words; empty after a success.
    const Reason& OpenFailure() const { return openFailure_; }
    // Why decoding stopped before the end (MPEG data only); empty otherwise.
    std::string readFailure;

  private:
    Reason openFailure_;
    using ChunkReader = bool (CWavReader::*)(PcmChunk&);
    using SampleExpander = int16_t (*)(uint8_t);
    void ResetProperties();
    bool ReadFormatChunk(uint32_t chunkSize);
    bool ReadExtensibleFormat(uint32_t chunkSize);
    void Refuse(const std::string& what);
    bool ReadMsAdpcmExtension(const uint8_t* formatBytes, uint32_t chunkSize);
    bool ReadImaAdpcmExtension(const uint8_t* formatBytes, uint32_t chunkSize);
    bool ReadGsmExtension(uint32_t chunkSize);
    bool ReadDs64Chunk(uint32_t chunkSize);
    bool StartData(uint32_t chunkSize);
    bool StartMpegData();
    bool SkipBytes(uint64_t count);
    bool SkipToNextIdentifier();

    bool PrepareFrameReader(int32_t bytesPerSample);
    bool PrepareBlockReader(int32_t bytes, int32_t samples);
    // Frame readers: one file read of up to 1152 frames, converted sample by sample.
    bool ReadPcm8(PcmChunk& chunk);
    bool ReadPcm16(PcmChunk& chunk);
    bool ReadPcm24(PcmChunk& chunk);
    bool ReadPcm32(PcmChunk& chunk);
    bool ReadFloat32(PcmChunk& chunk);
    bool ReadFloat64(PcmChunk& chunk);
    bool ReadG711(PcmChunk& chunk);
    template <typename Sample, typename Decode>
    bool ReadFrames(PcmChunk& chunk, int32_t bytesPerSample, Sample silence, Decode decode);
    std::size_t RequestBytes(void* destination);
    // Block readers: whole blocks decoded into the decoded buffer, handed out 1152 frames
    // at a time.
    bool ReadBlocks(PcmChunk& chunk);
    bool DecodeNextBlock();
    void CopyPendingFrames(PcmChunk& chunk, int32_t& frames);
    // MPEG data: one decoded frame per call from the MPEG decoder reading this file's stream.
    bool ReadMpeg(PcmChunk& chunk);

    static constexpr std::size_t kMaxMixChannels = 8;
    bool downmixWanted_ = false;
    std::unique_ptr<StereoDownmix> downmix_;  // set by PrepareRead for a mixed file
    ChunkReader chunkReader_ = nullptr;
    SampleExpander sampleExpander_ = nullptr;
    std::string path_;
    OwnedFile file_;
    bool formatAccepted_ = false;
    uint64_t ds64DataSize_ = 0;  // the data size an RF64 file's "ds64" chunk states
    // The length a "data" chunk states beyond the end of the file (a file cut short); else 0.
    uint32_t statedSamples_ = 0;
    uint32_t SamplesIn(uint64_t dataBytes) const;
    std::unique_ptr<CMsAdpcmDecoder> msAdpcm_;
    std::unique_ptr<CImaAdpcmDecoder> imaAdpcm_;
    std::unique_ptr<CMp3Decoder> mpeg_;  // borrows file_, so it goes before the file does
    std::unique_ptr<GsmBlockDecoder> gsm_;
    std::vector<uint8_t> blockBuffer_;
    std::vector<int16_t> decoded_;
    int32_t blockBytes_ = 0;
    int32_t blockSamples_ = 0;
    int32_t blockPosition_ = 0;
};

}  // namespace sonalto
