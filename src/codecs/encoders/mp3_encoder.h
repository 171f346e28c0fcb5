#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/owned_file.h"
#include "codecs/encoders/lame_tag_gains.h"

struct lame_global_struct;
typedef struct lame_global_struct lame_global_flags;

namespace sonalto {

// Writes one MP3 file through LAME, at a constant bit rate or in VBR quality mode, with an
// optional ID3 version 2 tag at its start and an optional ID3 version 1 block appended at Close.
// The first frame after the ID3v2 tag is an Info (CBR) or Xing (VBR) frame with LAME's
// extension, which Close fills in: it gives decoders the encoder delay and padding, so the file
// decodes to exactly the samples encoded. Order: Open, setters, Start, Encode..., Close.
class CMp3Encoder {
  public:
    CMp3Encoder() = default;
    virtual ~CMp3Encoder();
    CMp3Encoder(const CMp3Encoder&) = delete;
    CMp3Encoder& operator=(const CMp3Encoder&) = delete;

    bool Open(const std::string& path);
    // The same into an empty file already open for writing; the encoder owns `descriptor` from
    // here on, whether or not the call succeeds.
    bool Open(int descriptor);
    void SetInputSampleRate(int32_t rate);
    void SetChannels(int32_t channels);  // bounded to 1..2
    void SetOutputSampleRate(int32_t rate);
    void SetBitRate(int32_t kbps);  // bounded to 8..320
    void SetMode(int32_t mode);     // 0, 1, 3 pass; anything else becomes 0
    // VBR at LAME's quality `quality` (0 best, 9 smallest; bounded to 0..9) instead of the
    // constant bit rate.
    void SetVbrQuality(int32_t quality);
    bool Start();
    // The sample rate of the frames, once Start has succeeded: LAME's choice for an output rate
    // that MPEG audio does not have.
    int32_t outputSampleRate() const;
    void SetId3v1Tag(const std::array<uint8_t, 128>& block);
    // Writes a whole ID3v2 tag at the start of the file, before any audio frame: only right
    // after Open. False when the file did not take it (see writeError).
    bool WriteId3v2Tag(const std::vector<uint8_t>& tag);
    // Writes `tag` over the ID3v2 tag written at the start, which must be just as long (the
    // frames stay where they are): for fields known only once the samples are encoded. Before
    // Close; false when the sizes differ or the file did not take it.
    bool RewriteId3v2Tag(const std::vector<uint8_t>& tag);
    // ReplayGain fields for LAME's extension of the header frame, which Close fills in.
    void SetHeaderGains(const LameTagGains& gains) { headerGains_ = gains; }
    bool Encode(const int16_t* left, const int16_t* right, int32_t count);
    // The same from 32-bit samples, through LAME's 32-bit integer input, so that a source wider
    // than 16 bits reaches the encoder whole (a 24-bit sample shifted up by 8 bits).
    bool EncodeInt32(const int32_t* left, const int32_t* right, int32_t count);
    // Flushes the encoder, appends the tag block and fills in the header frame; false when the
    // file did not receive all its bytes. Does nothing (true) when no file is open.
    bool Close();
    // After a successful Close: true when the file has no Info/Xing header frame, because
    // one does not fit in a frame at this bit rate and sample rate. Decoders then cannot
    // remove the encoder delay and padding, and the decoded length grows by them.
    bool lacksGaplessHeader() const { return lacksGaplessHeader_; }
    // The system's error code (errno) of the first failed create or write since Open; 0 when
    // nothing failed.
    int writeError() const { return writeError_; }
    // LAME's own (negative) code when it refused to encode or flush the audio itself, which no
    // write error explains; 0 when it did not.
    int encodeError() const { return encodeError_; }

  private:
    template <typename Sample, typename EncodeSlice>
    bool EncodeSlices(const Sample* left, const Sample* right, int32_t count, EncodeSlice encode);
    struct LameCloser {
        void operator()(lame_global_flags* lame) const;
    };

    bool WriteAll(const unsigned char* bytes, std::size_t size);
    // Writes the finished header frame over the placeholder LAME put first; false on a failed
    // seek or write.
    bool FillInHeaderFrame();

    OwnedFile file_;
    std::unique_ptr<lame_global_flags, LameCloser> lame_;
    int writeError_ = 0;
    int encodeError_ = 0;
    bool started_ = false;               // lame_init_params succeeded
    std::optional<int32_t> vbrQuality_;  // unset: constant bit rate
    long firstFrameOffset_ = 0;          // where the audio frames begin, after the ID3v2 tag
    bool lacksGaplessHeader_ = false;
    std::vector<unsigned char> output_;  // encoded frames of one call, sized at Open
    std::optional<std::array<uint8_t, 128>> tag_;
    std::optional<LameTagGains> headerGains_;
};

}  // namespace sonalto
