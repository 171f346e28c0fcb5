#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codecs/byte_digest.h"
#include "tags/full_tag.h"

namespace sonalto {

// How a FLAC stream is encoded.
struct FlacStreamSetup {
    int32_t sampleRate = 44100;
    int32_t channels = 2;
    int32_t bitsPerSample = 16;  // 16 or 24 as written; the input samples use this width
    int32_t compression = 5;     // libFLAC's levels 0 (fastest) to 8 (smallest)
    // Samples per channel the stream is expected to hold, for the seek table's points; 0 when
    // unknown. The exact count goes into STREAMINFO at the end whatever this says.
    uint64_t expectedSamples = 0;
};

// What a finished FLAC file holds after its metadata: the frames as the encoder wrote them
// (libFLAC's verify mode decoded each one back to its samples before it was written), and the
// STREAMINFO it ended with.
struct FlacFrames {
    uint64_t start = 0;  // the first frame's offset in the file
    uint64_t length = 0;
    uint64_t digest = 0;  // ByteDigest of the bytes from `start` to the end
    uint64_t totalSamples = 0;
    std::array<uint8_t, 16> md5{};
};

// Writes one native FLAC file through libFLAC's stream encoder, into a descriptor it owns:
// STREAMINFO (its MD5 signature and exact sample count filled in at the end, by seeking back),
// a seek table, the Vorbis comments, a PICTURE block per picture and padding, so that a tag
// editor can grow the tag without rewriting the file. libFLAC's verify mode decodes every frame
// as it is written and fails the stream on the first difference. Order: Open, Start (with the
// tags), Encode..., Finish.
class CFlacEncoder {
  public:
    CFlacEncoder();
    virtual ~CFlacEncoder();
    CFlacEncoder(const CFlacEncoder&) = delete;
    CFlacEncoder& operator=(const CFlacEncoder&) = delete;

    // Into an empty file open for writing and seeking; the encoder owns `descriptor` from here
    // on, whether or not the call succeeds.
    bool Open(int descriptor);
    // Sets the stream up and writes its metadata. `comments` are "KEY=value" entries, each
    // written up to its first zero byte and made well-formed UTF-8, as readers take it; one
    // that cannot be a FLAC comment (a key outside printable ASCII, a value that is not UTF-8)
    // is left out, and so is a picture whose MIME type is not printable ASCII; so are a picture
    // and the comments beyond the 16 MiB a metadata block holds. Comments() and Pictures() list
    // those written, left() counts the others. False when libFLAC refuses the set-up
    // (failure() says why) or the metadata could not be written.
    bool Start(const FlacStreamSetup& setup, const std::vector<std::string>& comments,
               const std::vector<TagPicture>& pictures);
    // `count` samples per channel, one plane per channel, each sample within the stream's
    // width. False once a frame could not be written or did not verify.
    bool Encode(const int32_t* const* planes, uint32_t count);
    // Ends the stream, rewrites STREAMINFO and the seek table, closes the file; false when the
    // file is incomplete or a frame did not verify.
    bool Finish();

    // The comments and pictures written, in order.
    const std::vector<std::string>& Comments() const { return comments_; }
    const std::vector<TagPicture>& Pictures() const { return pictures_; }
    int left() const { return left_; }
    // After a successful Finish: the frames written and the final STREAMINFO.
    const FlacFrames& frames() const { return frames_; }
    // The system's error code (errno) of the first failed write or seek; 0 when none failed.
    int writeError() const { return writeError_; }
    // libFLAC's own account of a refused set-up or a failed stream; empty when there is none.
    std::string failure() const;

  private:
    // libFLAC's encoder and the metadata blocks it writes, defined with the code.
    struct Stream;
    struct Callbacks;

    // Writes every byte; false (and writeError() set) when the file did not take them all.
    bool WriteAll(const uint8_t* buffer, std::size_t bytes);
    // Hands the frames written since the last time to the disk's write-back, every 4 MiB.
    void StartWriteBack();
    static constexpr uint64_t kWriteBackBytes = 4 * 1024 * 1024;

    std::unique_ptr<Stream> stream_;
    int descriptor_ = -1;
    int writeError_ = 0;
    std::string refusal_;
    std::vector<std::string> comments_;
    std::vector<TagPicture> pictures_;
    int left_ = 0;
    FlacFrames frames_;
    bool framesStarted_ = false;
    ByteDigest frameBytes_;
    uint64_t writeBackFrom_ = 0;  // frame bytes already handed to write-back
};

}  // namespace sonalto
