#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace sonalto {

// Why a file failed, or what to look at in one that converted, as a code and its values. The
// engine reports it; each front end words it: the command line in English (EnglishText), the
// window in the user's language. A new reason is a code here, its English in reason.cpp and its
// wording in the window's core_texts.cpp.
enum class ReasonCode {
    Message,            // `detail` as it stands: a decoder's, an encoder's or the system's words
    NoConversion,       // the source format has no route to the target
    PairNeedsAllPairs,  // WAV and MP3 into each other: only with the all-formats option
    ConversionFailed,   // the route failed without saying why
    TargetMissing,      // the route succeeded, but the target is empty or missing
    CannotResample,     // from `rate` to `otherRate` Hz
    DecodingError,      // at sample `position` of a `rate` Hz source; `detail`, when the decoder
                        // said why
    SamplesClipped,     // `position` samples clipped by the level change
    SourceEndsEarly,    // at sample `position` of the `total` the source stated, `rate` Hz

    // Opening the source and the target.
    NoDecoder,             // no decoder for the source format
    NoEncoder,             // no encoder for the target format
    NoUsableSourceFormat,  // the decoder opened, but delivers no PCM the chain takes
    TargetPathTooLong,     // the target's path is beyond the platform's limit
    CannotCreateTarget,    // `detail`: the system's words, when it said why
    TargetNotReplaceable,  // an existing target that may not be replaced
    EncoderRefusesFormat,  // the sink takes no PCM the chain delivers
    // How the stream ended.
    NoAudioOfAnnounced,   // decoded to nothing of the `position` samples the source announces
    Mp3DecodesToNothing,  // an MP3 stream without a single decodable frame
    StreamEndsEarly,      // an Ogg stream cut at sample `position` of a `rate` Hz source
    SourceCutMeanwhile,   // the source file was shortened while it was read
    // Writing.
    DiskFull,             // no room left (ENOSPC, EDQUOT)
    Mp3CannotEncode,      // LAME's error `number` on `rate` Hz, `channels` channels
    MeterRefused,         // the loudness meter did not take the samples
    NoRoomForGains,       // measured ReplayGain fields larger than the room kept in the tag
    FlacEncoderFailed,    // `detail`: libFLAC's own words
    FlacMetadataLeftOut,  // `number` comments or pictures a FLAC target's metadata cannot hold
    WriteFailed,          // `detail`: the system's words, when it said why
    // Checks and measurements.
    TargetDoesNotVerify,     // `cause`: the verifier's finding (`detail` when it has none)
    StaleReplayGain,         // the kept ReplayGain fields no longer fit the changed level
    CannotMeasureLoudness,   // `cause`: why the measurement failed
    MeasureCancelled,        // the measurement was cancelled
    NormalisedUnderCeiling,  // to `lufs` instead of `wantedLufs`, under `ceilingDb` dBTP
    NoGaplessHeader,         // no LAME header fits a `number` kbit/s frame at `rate` Hz
    Id3v2PicturesLeftOut,    // the tag went without its pictures: larger than ID3v2 can hold
    Id3v2TagLeftOut,         // the tag went altogether, for the same reason
    // Putting the finished file in place.
    TargetIsSourceItself,   // the target name turned out to be the source
    OutputFolderGone,       // the output folder was removed or renamed meanwhile
    TemporaryFileReplaced,  // the temporary target was removed or replaced meanwhile
    CannotPlaceTarget,      // `detail`: the system's words
    FolderNotFlushed,       // in place, but its folder was not flushed; `detail`: the system's
    // Probing a file for the list.
    NotSupportedAudioFile,  // its name names no format this program reads
    CannotOpenFile,         // `detail`: the system's words; empty when the file is not there
    FolderNotFile,          // a folder where a file was expected
    NotRegularFile,         // a device, pipe or socket
    SpeexInOgg,             // an Ogg stream of Speex
    NotOggAudio,            // an Ogg stream of no codec this program reads
    NoProbe,                // a format without a probe
    // What the verifier finds in a target that does not verify.
    VerifyCannotOpenAgain,    // the finished target cannot be opened again
    VerifyCannotRead,         // `cause`: the reader's reason (`detail` when it has none)
    VerifyCannotDecode,       // `cause`: the decoder's reason (`detail` when it has none)
    VerifyCannotReadAgain,    // its bytes cannot be read again for the comparison
    VerifyNoCheck,            // a target format without a check
    VerifyFormatDiffers,      // decodes at `rate` Hz, `channels`; planned `otherRate`, `number`
    VerifyWidthDiffers,       // decodes to `position`-bit samples; planned `total`-bit
    VerifyLengthDiffers,      // decodes to `position` samples; `total` written
    VerifyDecodingError,      // at sample `position`; `detail`, when the decoder said why
    VerifySamplesDiffer,      // the samples are not those written
    VerifyCommentsDiffer,     // the comments are not those written
    VerifyFramesNotRecorded,  // the encoder recorded no frames to compare with
    VerifyMd5Differs,         // the FLAC MD5 signature is not the one written
    VerifyFramesDiffer,       // the FLAC frames are not those written
    VerifyId3v2Differs,       // the ID3v2 tag is not the one written
    VerifyId3v1Differs,       // the ID3v1 block is not the one written
    VerifyLameTagMissing,     // the MP3's LAME tag is missing or damaged
    VerifyChecksumDiffers,    // the MPEG frames do not match the LAME tag's checksum
    // What a decoder warns of in a source it decoded.
    DecodingStopped,       // at sample `position` of a `rate` Hz stream; `detail`: the decoder's
    DamagedFramesSkipped,  // decodes to `position` of the `total` samples its frames hold, `rate`
    StreamFormatChanges,   // at sample `position` of a `rate` Hz stream, from `otherRate` Hz and
                           // `channels` channels to `number` Hz and `total` channels
    FormatChangesCounted,  // the stream changes format `number` times in all
    // Why a FLAC, Ogg Vorbis, Opus, AIFF or Wave64 file cannot be read.
    OutOfMemory,                   // the decoder could not be set up for lack of memory
    NotFlacFile,                   // no FLAC stream
    OggHoldsNoFlac,                // an Ogg stream without FLAC audio
    NotOggVorbisFile,              // no Ogg Vorbis stream libvorbisfile can read
    NotOpusFile,                   // no Opus stream
    OpusStreamUnsupported,         // an Opus stream of a newer version or channel mapping
    NotReadableContainer,          // `detail`: the container (AIFF, Wave64) libsndfile cannot read
    NotAiffFile,                   // a file libsndfile reads, but not as AIFF
    NotWave64File,                 // a file libsndfile reads, but not as Wave64
    ContainerEncodingUnsupported,  // `detail`: the container (AIFF, Wave64) whose sample encoding
                                   // is unknown
    // Why a WAV file cannot be read.
    NotWavFile,              // no RIFF/RF64 WAVE header
    WavNoFormatChunk,        // no format chunk it can use
    WavAudioDataMissing,     // a format, but no data chunk
    WavNoMpegFrame,          // MPEG in WAV whose data holds no MPEG audio frame
    WavUnsupportedEncoding,  // `detail`: the encoding, in its technical name ("12-bit PCM")
    // Why an MP3 file cannot be read.
    CannotReadPosition,     // the file's position cannot be read
    CannotFindEnd,          // the end of the file cannot be found
    Mp3DecoderSetupFailed,  // `detail`: libmpg123's words
    Mp3NoFrameFound,        // no MPEG audio frame in the file
    // What a FLAC decoder found damaged in a source it decoded.
    FlacAudioDamaged,  // `position` damaged frames skipped; `number` 1 when the MD5 differs
    // ID3v2 frames a tag reader left out.
    Id3v2FramesTooLarge,   // `position` frames, the first `detail`, over `total` MiB a frame or
                           // `number` MiB a picture
    Id3v2FramesPastSize,   // `position` frames past `total` MiB of tag
    Id3v2FramesPastCount,  // `position` frames past the first `total`
};

// The last code, so that a test can walk them all.
inline constexpr ReasonCode kLastReasonCode = ReasonCode::Id3v2FramesPastCount;

struct Reason {
    Reason() = default;
    // A reason in the words of the code that found it: a decoder's, an encoder's or the
    // system's text as it stands. Explicit, so that no sentence of our own becomes a reason
    // without a code by accident.
    explicit Reason(std::string message) : detail(std::move(message)) {}
    explicit Reason(const char* message) : detail(message) {}
    explicit Reason(ReasonCode reasonCode) : code(reasonCode) {}
    Reason(ReasonCode reasonCode, std::string reasonDetail)
        : code(reasonCode), detail(std::move(reasonDetail)) {}

    bool empty() const { return code == ReasonCode::Message && detail.empty(); }
    bool operator==(const Reason&) const = default;

    ReasonCode code = ReasonCode::Message;
    std::string detail;
    uint64_t position = 0;  // a sample position, or a count
    uint64_t total = 0;
    int32_t rate = 0;
    int32_t otherRate = 0;
    int32_t channels = 0;
    int32_t number = 0;  // a bit rate in kbit/s, or a library's error code
    double lufs = 0;     // loudness figures
    double wantedLufs = 0;
    double ceilingDb = 0;
    std::vector<Reason> cause;  // at most one: the reason this one reports in its own context
};

// Why writing failed, from its errno (0 when the writer did not say).
Reason WriteFault(int code);

// The reason as the command line prints it and the tests name it.
std::string EnglishText(const Reason& reason);
// Its English, for a test's message.
std::ostream& operator<<(std::ostream& out, const Reason& reason);

// "mm:ss" of `samples` at `sampleRate`, as the list shows lengths.
std::string PlayingTime(uint64_t samples, int32_t sampleRate);

}  // namespace sonalto
