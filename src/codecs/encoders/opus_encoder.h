#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace sonalto {

// How libopus spends the bit rate.
enum class OpusRateControl {
    Vbr,             // free to vary per frame
    ConstrainedVbr,  // varies within a bounded buffer, as a stream needs
    Cbr,             // the same size every frame
};

// What the signal is, which tunes the encoder.
enum class OpusSignal {
    Audio,  // music and general sound
    Voice,  // speech: the encoder favours intelligibility
};

struct OpusEncoding {
    int32_t inputRate = 48000;  // any rate: the library resamples to 48 kHz itself
    int32_t channels = 2;       // 1 or 2
    int32_t bitRate = 128000;   // bit/s for the whole stream
    OpusRateControl control = OpusRateControl::Vbr;
    int32_t complexity = 10;  // 0 (fastest) to 10 (best)
    OpusSignal signal = OpusSignal::Audio;
    // The bits the source's samples really hold (8 to 24): below them is noise the encoder need
    // not spend bits on, as in the quiet ends of notes.
    int32_t sourceBits = 16;
};

// Writes one Ogg Opus file through libopusenc from interleaved float samples (full scale 1.0)
// at any input rate: the library resamples to 48 kHz, writes the pre-skip into the header and
// ends the stream at exactly the input's length, so the file plays gapless. Order: Open,
// AddComments (optional), Start, Encode..., Finish. The header records the input rate, as
// players that resample back to it expect.
class COpusEncoder {
  public:
    COpusEncoder();
    virtual ~COpusEncoder();
    COpusEncoder(const COpusEncoder&) = delete;
    COpusEncoder& operator=(const COpusEncoder&) = delete;

    // Into an empty file already open for writing; the encoder owns `descriptor` from here on,
    // whether or not the call succeeds.
    bool Open(int descriptor);
    // Adds "KEY=value" comments as they are (each up to its first zero byte, made well-formed
    // UTF-8; a METADATA_BLOCK_PICTURE comment carries a picture); an entry without a key is
    // left out. Only before Start.
    void AddComments(const std::vector<std::string>& entries);
    // Every comment added so far, as the comment header carries them.
    const std::vector<std::string>& Comments() const { return comments_; }
    // False when called out of order or when libopus refuses a parameter; `refusal` then names
    // it.
    bool Start(const OpusEncoding& encoding, std::string& refusal);
    // `count` frames of `channels` interleaved samples. False once a page could not be written
    // completely or the encoder failed.
    bool Encode(const float* interleaved, int32_t count);
    // Ends the stream (the last pages with the end trim) and closes the file; false when the
    // file did not receive all its bytes.
    bool Finish();
    // The system's error code (errno) of the first failed write since Open; 0 when none.
    int writeError() const { return writeError_; }

  private:
    // The libopusenc records and the file of one target, defined with the code.
    struct Stream;

    std::unique_ptr<Stream> stream_;  // null while closed
    std::vector<std::string> comments_;
    int writeError_ = 0;
    std::mt19937 serialSource_;  // seeded once per encoder from std::random_device
};

}  // namespace sonalto
