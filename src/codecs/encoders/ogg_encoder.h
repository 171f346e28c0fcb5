#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tags/tag_texts.h"

struct vorbis_info;

namespace sonalto {

// Writes one OGG Vorbis file from planar 16-bit chunks: libvorbis analysis with the managed
// set-up (bit-rate management off), libogg framing. Order: Open, Setup, AddComments (optional),
// WriteHeaders, Encode..., Encode with count 0 (end of stream), Close.
class COggEncoder {
  public:
    COggEncoder();
    virtual ~COggEncoder();
    COggEncoder(const COggEncoder&) = delete;
    COggEncoder& operator=(const COggEncoder&) = delete;

    bool Open(const std::string& path);
    // The same into an empty file already open for writing; the encoder owns `descriptor` from
    // here on, whether or not the call succeeds.
    bool Open(int descriptor);
    bool Setup(int32_t sampleRate, int32_t channels, int32_t nominalBitRate);
    // Quality mode (-0.1 to 1.0) instead of a nominal bit rate: libvorbis's only mode at rates
    // above 50 kHz.
    bool SetupQuality(int32_t sampleRate, int32_t channels, float quality);
    // Each non-empty text becomes TITLE, ARTIST, ALBUM, DATE (the year), GENRE, COMMENT or
    // TRACKNUMBER (the track only when its leading number is above 0).
    void AddComments(const TagTexts& texts);
    // Adds "KEY=value" comments as they are (each up to its first zero byte, made well-formed
    // UTF-8); an entry without a key is left out.
    void AddComments(const std::vector<std::string>& entries);
    // Every comment added so far ("KEY=value", as the comment header carries them).
    std::vector<std::string> Comments() const;
    // False when called out of order, when libvorbis refuses, or when a page could not be
    // written completely.
    bool WriteHeaders();
    // Replaces the comments with `entries` (as AddComments takes them) in the comment header
    // already written, for fields known only once the samples are encoded: the new comment
    // packet is padded to the old one's length after its framing bit, so the header pages keep
    // their size and the audio pages stay where they are. Before the end of the stream is
    // written; false when the new comments are longer than the old or the file did not take
    // the pages.
    bool RewriteComments(const std::vector<std::string>& entries);
    // count 0 ends the stream. False when called out of order (before WriteHeaders, samples
    // after the end) or once a page could not be written completely.
    bool Encode(const int16_t* left, const int16_t* right, int32_t count);
    // The same from float samples (full scale at -1.0 and 1.0), which libvorbis analyses as
    // they are: a source wider than 16 bits reaches the encoder whole.
    bool EncodeFloat(const float* left, const float* right, int32_t count);
    // False when the file did not receive all its bytes.
    bool Close();
    // The system's error code (errno) of the first failed create or write since Open; 0 when
    // nothing failed.
    int writeError() const { return writeError_; }

  private:
    // The libvorbis and libogg records and the file of one target, defined with the code.
    struct Stream;

    template <typename Sample>
    bool EncodeSamples(const Sample* left, const Sample* right, int32_t count, float scale);
    void WriteFailed();
    // The stream description cleared for a new set-up; null when a set-up is not allowed now.
    vorbis_info* FreshDescription(int32_t sampleRate, int32_t channels);

    std::unique_ptr<Stream> stream_;  // null while closed
    int writeError_ = 0;
    std::mt19937 serialSource_;  // seeded once per encoder from std::random_device
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
};

// Validates and normalises UTF-8 (malformed sequences become U+FFFD); empty text fails.
std::optional<std::string> AnsiToUtf8(const std::string& text);

}  // namespace sonalto
