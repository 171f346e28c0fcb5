#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pcm_chunk.h"

namespace sonalto {

// Writes an uncompressed PCM WAV file: a RIFF header (44 bytes for 8- and 16-bit PCM; 68 for
// the WAVE_FORMAT_EXTENSIBLE form of 24- and 32-bit PCM; 80 for float, whose fact chunk holds
// the frame count), interleaved frames, and the size fields filled in at Close. Frames are gathered
// in a buffer and reach the file in large writes; a write that fails is reported by the call that
// made it (a Write that flushes the buffer, or Close), and every later call fails too. A file that
// outgrows the 32-bit size fields of RIFF becomes an RF64 file at Close: the data moves back by the
// 36 bytes of a ds64 chunk, which holds the 64-bit sizes. Every smaller file stays plain RIFF,
// which every reader takes.
class CWavWriter {
  public:
    static constexpr uint32_t kHeaderBytes = 44;
    // The RIFF size field holds the file length less 8 in 32 bits.
    static constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFull + 8;
    // An RF64 file's sizes are 64-bit; this leaves the arithmetic room.
    static constexpr uint64_t kMaxRf64FileBytes = uint64_t{1} << 62;
    // Header of an RF64 file: the RIFF header, a ds64 chunk, fmt and the data chunk's header.
    static constexpr uint32_t kRf64HeaderBytes = kHeaderBytes + 36;
    // What is gathered before it is written: large enough that a write costs little next to
    // the copying, small enough to stay in the cache.
    static constexpr std::size_t kBufferBytes = 128 * 1024;
    // Every time this much more has been written, the disk is asked to start writing it back,
    // so that the flush to disk after Close finds little left to wait for.
    static constexpr uint64_t kWriteBackBytes = 4 * 1024 * 1024;

    // `maxFileBytes` lowers the size limit below what the header can describe, `riffFileBytes`
    // the size past which the file becomes RF64 (tests use both to reach them cheaply).
    explicit CWavWriter(uint64_t maxFileBytes = kMaxRf64FileBytes,
                        uint64_t riffFileBytes = kMaxFileBytes);
    virtual ~CWavWriter();
    CWavWriter(const CWavWriter&) = delete;
    CWavWriter& operator=(const CWavWriter&) = delete;

    // Creates or truncates the file and writes the header at once; false when the file cannot be
    // created or the header does not reach it. A file still open is closed first.
    // `bitsPerSample` is 8, 16, 24 or 32; `floating` (with 32) writes float samples.
    bool Create(const std::string& path, int stereo, uint16_t bitsPerSample, uint32_t sampleRate,
                bool floating = false);
    // The same into an empty file already open for writing; the writer owns `descriptor` from
    // here on, whether or not the call succeeds.
    bool Create(int descriptor, int stereo, uint16_t bitsPerSample, uint32_t sampleRate,
                bool floating = false);
    // Appends `count` frames; false when a write this call made did not reach the file, when
    // the file would grow past the size limit (nothing of that call is written then), or after
    // an earlier failure. A stereo file needs `right`.
    bool Write16(const int16_t* left, const int16_t* right, int32_t count);
    bool Write8(const uint8_t* left, const uint8_t* right, int32_t count);
    // 24-bit samples as the values of int32_t (-8388608..8388607), written in three bytes.
    bool Write24(const int32_t* left, const int32_t* right, int32_t count);
    bool Write32(const int32_t* left, const int32_t* right, int32_t count);
    bool WriteFloat(const float* left, const float* right, int32_t count);
    // Writes what is buffered and the size fields and closes; true when the header and all data
    // reached the file.
    // Does nothing (and returns true) when no file is open.
    bool Close();

    bool IsOpen() const { return descriptor_ >= 0; }
    // The system's error code (errno) of the first failed create or write since Create; EFBIG
    // when the size limit stopped the file; 0 when nothing failed.
    int writeError() const { return writeError_; }

  private:
    template <typename Sample, std::size_t kBytes = sizeof(Sample)>
    bool WriteFrames(const Sample* left, const Sample* right, int32_t count);
    bool Append(const uint8_t* bytes, std::size_t size);
    bool Flush();
    void StartWriteBack();
    bool PatchSize(uint32_t offset, uint32_t value);
    // Moves the data chunk back for a ds64 chunk and writes the RF64 header.
    bool SwitchToRf64();
    bool HasFactChunk() const;
    void Fail(int code);

    int descriptor_ = -1;
    uint16_t channels_ = 0;
    uint64_t maxFileBytes_;
    uint64_t riffFileBytes_;
    std::vector<uint8_t> header_;  // as written at Create
    uint64_t fileBytes_ = 0;       // bytes that reached the file
    uint64_t writeBackFrom_ = 0;   // where the range not yet handed to write-back begins
    bool failed_ = false;
    int writeError_ = 0;
    std::vector<uint8_t> buffer_;  // interleaved frames not yet written, sized once
    std::size_t buffered_ = 0;
};

}  // namespace sonalto
