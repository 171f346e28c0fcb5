/*
 * Turns a reason code and its values into one English sentence, and turns an errno from writing
 * into a reason. The wording hangs on one switch over the code, which reads only the fields that
 * code fills; the same field can be a sample position under one code and a count or a bit width
 * under another. A reason can hold another as its cause, and the switch then calls itself to
 * append the inner sentence. Small helpers word the optional details, plurals, times and loudness
 * figures. Nothing here keeps state between calls, so the text depends on the reason alone.
 */
#include "base/reason.h"

#include <cerrno>
#include <cstdio>
#include <ostream>

#include "base/system_message.h"

namespace sonalto {

namespace {

// ": detail", or nothing when there is none.
std::string WithDetail(const std::string& detail) {
    // The colon belongs to the detail, so a sentence without one ends cleanly: "write error" for
    // an empty detail, "write error: " and the system's words otherwise.
    return detail.empty() ? std::string() : ": " + detail;
}

// "44100 Hz, 2 channels".
std::string RateAndChannels(int32_t rate, int32_t channels) {
    return std::to_string(rate) + " Hz, " + std::to_string(channels) +
           (channels == 1 ? " channel" : " channels");
}

// A stream's format as a change names it: the rate where the rates differ, the layout where
// the channels do ("44100 Hz", "mono", "48000 Hz stereo").
std::string ChangedFormat(int32_t rate, int32_t channels, bool rates, bool layouts) {
    // At least one of `rates` and `layouts` has to be true, or the name comes out empty. The
    // caller passes the same two flags for the old and the new format, so both ends of the change
    // are named alike.
    std::string name = rates ? std::to_string(rate) + " Hz" : std::string();
    // The space goes in only after a rate, so a change of layout alone reads "mono" with no
    // leading blank. A channel count other than 1 is worded as stereo.
    if (layouts) name += std::string(name.empty() ? "" : " ") + (channels == 1 ? "mono" : "stereo");
    return name;
}

// "1 ID3v2 frame", "2 ID3v2 frames".
std::string Id3v2Frames(uint64_t count) {
    return std::to_string(count) + (count == 1 ? " ID3v2 frame" : " ID3v2 frames");
}

// "-9.0", as loudness figures are printed.
std::string Decibels(double value) {
    // One decimal, rounded by printf: -16.04 becomes "-16.0". snprintf stops at the size of the
    // buffer, so an extreme value is cut short rather than written past its end.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

// The switch has no default label, so a compiler that warns of unhandled enumerators points at a
// code added without its wording. Each case must use the fields as the comment beside its
// enumerator in reason.h assigns them; a value put in another field prints as a wrong number, not
// as an error.
std::string EnglishText(const Reason& reason) {
    switch (reason.code) {
        // A default-constructed reason lands here too and gives an empty text, the state that
        // `empty()` tests for.
        case ReasonCode::Message:
            return reason.detail;
        case ReasonCode::NoConversion:
            return "no conversion for this source format";
        case ReasonCode::PairNeedsAllPairs:
            // The status names another product; this says how this one converts the file.
            return "WAV and MP3 are converted into each other only with the \"Convert between all "
                   "formats\" option (--all-pairs on the command line)";
        case ReasonCode::ConversionFailed:
            return "the conversion failed";
        case ReasonCode::TargetMissing:
            return "the target is empty or missing";
        case ReasonCode::CannotResample:
            return "cannot convert " + std::to_string(reason.rate) + " Hz to " +
                   std::to_string(reason.otherRate) + " Hz";
        // Gives the place twice, as a time and as the exact sample, because the time is cut to
        // whole seconds: position 100000 at 44100 Hz reads "00:02 (sample 100000)".
        case ReasonCode::DecodingError:
            return "decoding error at " + PlayingTime(reason.position, reason.rate) + " (sample " +
                   std::to_string(reason.position) + ")" +
                   (reason.detail.empty() ? "" : ": " + reason.detail);
        case ReasonCode::SamplesClipped:
            return std::to_string(reason.position) + " samples clipped by the level change";
        // Both times are computed with the one `rate`, so `position` and `total` must count
        // samples at that same rate.
        case ReasonCode::SourceEndsEarly:
            return "source ends at " + PlayingTime(reason.position, reason.rate) + " of " +
                   PlayingTime(reason.total, reason.rate);
        case ReasonCode::NoDecoder:
            return "no decoder for this source format";
        case ReasonCode::NoEncoder:
            return "no encoder for this target format";
        case ReasonCode::NoUsableSourceFormat:
            return "the source reports no usable sample format";
        case ReasonCode::TargetPathTooLong:
            return "the target path is too long";
        case ReasonCode::CannotCreateTarget:
            return "cannot create the target" + WithDetail(reason.detail);
        case ReasonCode::TargetNotReplaceable:
            return "the existing target cannot be replaced";
        case ReasonCode::EncoderRefusesFormat:
            return "the target format is not one the encoder takes";
        case ReasonCode::NoAudioOfAnnounced:
            return "the source decodes to no audio of the " + std::to_string(reason.position) +
                   " samples it announces";
        case ReasonCode::Mp3DecodesToNothing:
            return "the MP3 stream decodes to no audio";
        // No total is worded here, unlike SourceEndsEarly: the sentence tells only how far the
        // stream got.
        case ReasonCode::StreamEndsEarly:
            return "source ends at " + PlayingTime(reason.position, reason.rate) +
                   ", before the end of its stream";
        case ReasonCode::SourceCutMeanwhile:
            return "the source was cut short while it was converted";
        case ReasonCode::DiskFull:
            return "the disk is full";
        case ReasonCode::Mp3CannotEncode:
            return "the MP3 encoder cannot encode " + std::to_string(reason.rate) + " Hz, " +
                   std::to_string(reason.channels) +
                   (reason.channels == 1 ? " channel" : " channels") + " (LAME error " +
                   std::to_string(reason.number) + ")";
        case ReasonCode::MeterRefused:
            return "the loudness meter refused the samples";
        // The detail is appended without a test for emptiness, here and in the other cases that
        // write `reason.detail` straight after a colon. Whoever reports such a code has to fill
        // it, or the sentence ends at the colon.
        case ReasonCode::FlacEncoderFailed:
            return "FLAC encoder: " + reason.detail;
        case ReasonCode::FlacMetadataLeftOut:
            return "the FLAC target leaves out " + std::to_string(reason.number) +
                   " comment(s) or picture(s) its metadata cannot hold";
        case ReasonCode::NoRoomForGains:
            return "the measured ReplayGain fields do not fit the room kept in the tag";
        // `number` is the bit rate of the frame here, while Mp3CannotEncode puts LAME's error code
        // in the same field.
        case ReasonCode::NoGaplessHeader:
            return "no gapless header fits a " + std::to_string(reason.number) +
                   " kbit/s frame at " + std::to_string(reason.rate) +
                   " Hz, so players keep the encoder's delay and padding (silence at both ends)";
        case ReasonCode::Id3v2PicturesLeftOut:
            return "the pictures of the tag left out: larger than an ID3v2 tag can hold";
        case ReasonCode::Id3v2TagLeftOut:
            return "the tag left out: larger than an ID3v2 tag can hold";
        case ReasonCode::WriteFailed:
            return "write error" + WithDetail(reason.detail);
        // The inner reason is worded by a recursive call, so causes chain. A target whose check
        // failed in its decoder can read "the target does not verify: it cannot be decoded:
        // decoding error at 00:02 (sample 88200)" for a 44100 Hz stream. Only the first element of
        // `cause` is read; without one, `detail` stands in.
        case ReasonCode::TargetDoesNotVerify:
            return "the target does not verify: " +
                   (reason.cause.empty() ? reason.detail : EnglishText(reason.cause[0]));
        case ReasonCode::StaleReplayGain:
            return "the target keeps the source's ReplayGain values, which the level change made "
                   "wrong";
        case ReasonCode::CannotMeasureLoudness:
            return "cannot measure the loudness: " +
                   (reason.cause.empty() ? reason.detail : EnglishText(reason.cause[0]));
        case ReasonCode::MeasureCancelled:
            return "cancelled";
        // With `lufs` -16.04, `wantedLufs` -14 and `ceilingDb` -1 this reads "normalised to -16.0
        // LUFS instead of -14.0 LUFS, so that the true peak stays under -1.0 dBTP".
        case ReasonCode::NormalisedUnderCeiling:
            return "normalised to " + Decibels(reason.lufs) + " LUFS instead of " +
                   Decibels(reason.wantedLufs) + " LUFS, so that the true peak stays under " +
                   Decibels(reason.ceilingDb) + " dBTP";
        case ReasonCode::TargetIsSourceItself:
            return "the target is the source itself";
        case ReasonCode::OutputFolderGone:
            return "the output folder was removed or renamed during the conversion";
        case ReasonCode::TemporaryFileReplaced:
            return "the temporary file was removed or replaced during the conversion";
        case ReasonCode::CannotPlaceTarget:
            return "cannot put the target in place: " + reason.detail;
        case ReasonCode::FolderNotFlushed:
            return "the target is complete, but its folder could not be flushed to disk: " +
                   reason.detail;
        case ReasonCode::NotSupportedAudioFile:
            return "not a supported audio file";
        // An empty detail has a meaning of its own here, that the file is not there, so it gets
        // words instead of being dropped as WithDetail would do.
        case ReasonCode::CannotOpenFile:
            return "cannot open the file: " +
                   (reason.detail.empty() ? std::string("no such file") : reason.detail);
        case ReasonCode::FolderNotFile:
            return "a folder, not a file";
        case ReasonCode::NotRegularFile:
            return "not a regular file";
        case ReasonCode::SpeexInOgg:
            return "Speex in Ogg is not supported";
        case ReasonCode::NotOggAudio:
            return "not an Ogg audio stream of Vorbis, Opus or FLAC";
        case ReasonCode::NoProbe:
            return "no probe for this source format";
        case ReasonCode::VerifyCannotOpenAgain:
            return "it cannot be opened again";
        case ReasonCode::VerifyCannotRead:
            return "it cannot be read: " +
                   (reason.cause.empty() ? reason.detail : EnglishText(reason.cause[0]));
        case ReasonCode::VerifyCannotDecode:
            return "it cannot be decoded: " +
                   (reason.cause.empty() ? reason.detail : EnglishText(reason.cause[0]));
        case ReasonCode::VerifyCannotReadAgain:
            return "it cannot be read again";
        case ReasonCode::VerifyNoCheck:
            return "no check for this target format";
        // `rate` and `channels` are what the target decodes to; `otherRate` and `number` are what
        // was planned, so `number` is a channel count in this case.
        case ReasonCode::VerifyFormatDiffers:
            return "it decodes as " + RateAndChannels(reason.rate, reason.channels) + ", not " +
                   RateAndChannels(reason.otherRate, reason.number);
        // `position` and `total` hold bit widths here, not samples: 16 and 24 read "16-bit
        // samples, not 24-bit".
        case ReasonCode::VerifyWidthDiffers:
            return "it decodes as " + std::to_string(reason.position) + "-bit samples, not " +
                   std::to_string(reason.total) + "-bit";
        case ReasonCode::VerifyLengthDiffers:
            return "it decodes to " + std::to_string(reason.position) + " samples, not the " +
                   std::to_string(reason.total) + " written";
        case ReasonCode::VerifyDecodingError:
            return "decoding error at sample " + std::to_string(reason.position) +
                   WithDetail(reason.detail);
        case ReasonCode::VerifySamplesDiffer:
            return "its samples differ from those written";
        case ReasonCode::VerifyCommentsDiffer:
            return "its comments read back differently from those written";
        case ReasonCode::VerifyFramesNotRecorded:
            return "its frames were not recorded";
        case ReasonCode::VerifyMd5Differs:
            return "its MD5 signature differs from the one written";
        case ReasonCode::VerifyFramesDiffer:
            return "its frames differ from those written";
        case ReasonCode::VerifyId3v2Differs:
            return "its ID3v2 tag reads back differently from the one written";
        case ReasonCode::VerifyId3v1Differs:
            return "its ID3v1 tag reads back differently from the one written";
        case ReasonCode::VerifyLameTagMissing:
            return "its LAME tag is missing or damaged";
        case ReasonCode::VerifyChecksumDiffers:
            return "its MPEG frames do not match the checksum the encoder recorded";
        case ReasonCode::DecodingStopped:
            return "decoding stopped at " + PlayingTime(reason.position, reason.rate) + ": " +
                   reason.detail;
        case ReasonCode::DamagedFramesSkipped:
            return "damaged frames skipped: the stream decodes to " +
                   PlayingTime(reason.position, reason.rate) + " of " +
                   PlayingTime(reason.total, reason.rate);
        // The braces keep the constants local to this case; without them the later case labels
        // would jump past their initialisation, which C++ does not allow. Only what changed is
        // named: 44100 to 48000 Hz with two channels throughout gives "from 44100 Hz to 48000 Hz",
        // and one channel to two at an unchanged rate gives "from mono to stereo".
        case ReasonCode::StreamFormatChanges: {
            const bool rates = reason.otherRate != reason.number;
            // The new channel count travels in the unsigned 64-bit `total`, so the old one is
            // widened to compare the two in one type.
            const bool layouts = static_cast<uint64_t>(reason.channels) != reason.total;
            const auto toChannels = static_cast<int32_t>(reason.total);
            // The time of the change is reckoned with `rate`, the rate `position` is counted in,
            // and not with either of the two rates being named.
            return "the stream changes from " +
                   ChangedFormat(reason.otherRate, reason.channels, rates, layouts) + " to " +
                   ChangedFormat(reason.number, toChannels, rates, layouts) + " at " +
                   PlayingTime(reason.position, reason.rate);
        }
        case ReasonCode::FormatChangesCounted:
            return "the stream changes format " + std::to_string(reason.number) + " times in all";
        case ReasonCode::OutOfMemory:
            return "out of memory";
        case ReasonCode::NotFlacFile:
            return "not a FLAC file";
        case ReasonCode::OggHoldsNoFlac:
            return "not a FLAC file: the Ogg stream holds no FLAC audio";
        case ReasonCode::NotOggVorbisFile:
            return "not a readable OGG Vorbis file";
        case ReasonCode::NotOpusFile:
            return "not an Opus file";
        case ReasonCode::OpusStreamUnsupported:
            return "unsupported Opus stream (a newer version or mapping)";
        case ReasonCode::NotReadableContainer:
            return "not a readable " + reason.detail + " file";
        case ReasonCode::NotAiffFile:
            return "not an AIFF file";
        case ReasonCode::NotWave64File:
            return "not a Wave64 file";
        case ReasonCode::ContainerEncodingUnsupported:
            return "unsupported " + reason.detail + " encoding";
        case ReasonCode::NotWavFile:
            return "not a WAV file";
        case ReasonCode::WavNoFormatChunk:
            return "not a readable WAV file: no usable format chunk";
        case ReasonCode::WavAudioDataMissing:
            return "not a readable WAV file: the audio data is missing";
        case ReasonCode::WavNoMpegFrame:
            return "not a readable WAV file: no MPEG audio frame in its data";
        case ReasonCode::WavUnsupportedEncoding:
            return "unsupported WAV encoding: " + reason.detail;
        case ReasonCode::CannotReadPosition:
            return "cannot read the file's position";
        case ReasonCode::CannotFindEnd:
            return "cannot find the end of the file";
        case ReasonCode::Mp3DecoderSetupFailed:
            return "cannot set up the MPEG audio decoder: " + reason.detail;
        case ReasonCode::Mp3NoFrameFound:
            return "not a readable MP3 file: no MPEG audio frame found";
        // With `position` 2, `detail` "APIC", `total` 4 and `number` 16 this reads "2 ID3v2 frames
        // (the first APIC) left out: larger than 4 MiB a frame or 16 MiB a picture".
        case ReasonCode::Id3v2FramesTooLarge:
            return Id3v2Frames(reason.position) + " (the first " + reason.detail +
                   ") left out: larger than " + std::to_string(reason.total) + " MiB a frame or " +
                   std::to_string(reason.number) + " MiB a picture";
        case ReasonCode::Id3v2FramesPastSize:
            return Id3v2Frames(reason.position) + " left out past " + std::to_string(reason.total) +
                   " MiB of tag";
        case ReasonCode::Id3v2FramesPastCount:
            return Id3v2Frames(reason.position) + " left out past the first " +
                   std::to_string(reason.total);
        // The two findings are independent: skipped frames, a differing MD5, or both joined by ";
        // ".
        case ReasonCode::FlacAudioDamaged: {
            std::string damage;
            if (reason.position > 0) {
                damage = std::to_string(reason.position) +
                         (reason.position == 1 ? " damaged frame" : " damaged frames") + " skipped";
            }
            if (reason.number != 0) {
                if (!damage.empty()) damage += "; ";
                damage += "the decoded audio does not match the file's MD5 signature";
            }
            return "damaged FLAC audio: " + damage;
        }
    }
    // Reached only by a value that is no enumerator, such as an integer cast to the type; the
    // function must still return a string.
    return reason.detail;
}

// Takes the errno as a value, so the caller has to save it before another library call can
// overwrite it. A full disk and an exhausted quota become one code without a detail. A code of 0
// leaves the detail empty, which words as a bare "write error", rather than asking for the
// system's message on an error that was not given.
Reason WriteFault(int code) {
    if (code == ENOSPC || code == EDQUOT) return Reason(ReasonCode::DiskFull);
    return {ReasonCode::WriteFailed, code == 0 ? std::string() : SystemMessage(code)};
}

std::string PlayingTime(uint64_t samples, int32_t sampleRate) {
    // A rate of zero or below gives "00:00"; the test prevents a division by zero and keeps a
    // negative rate from turning into a huge unsigned one. Fractions of a second are dropped:
    // 10000000 samples at 44100 Hz are 226 whole seconds, "03:46".
    const uint64_t seconds = sampleRate > 0 ? samples / static_cast<uint64_t>(sampleRate) : 0;
    char text[32];
    // Minutes do not roll over into hours, so 3725 seconds read "62:05". Two digits are a minimum
    // width, and even the largest 64-bit count of seconds fits the buffer.
    std::snprintf(text, sizeof text, "%02llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

// Streams the worded sentence, nested causes included, so two reasons that differ only in fields
// their code does not word look alike in the output.
std::ostream& operator<<(std::ostream& out, const Reason& reason) {
    return out << EnglishText(reason);
}

}  // namespace sonalto
