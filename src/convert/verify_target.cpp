#include "convert/verify_target.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "base/ascii_case.h"
#include "base/format_table.h"
#include "base/owned_file.h"
#include "codecs/byte_digest.h"
#include "codecs/decoders/flac_decoder.h"
#include "codecs/decoders/lame_music_crc.h"
#include "codecs/decoders/mp3_decoder.h"
#include "codecs/decoders/ogg_decoder.h"
#include "codecs/decoders/opus_decoder.h"
#include "codecs/wav/wav_reader.h"
#include "settings/option_codes.h"
#include "tags/id3v2.h"

namespace sonalto {
namespace {

// A finding with one value pair: what the target gives back against what was planned.
Reason Finding(ReasonCode code, uint64_t found, uint64_t planned) {
    Reason finding(code);
    finding.position = found;
    finding.total = planned;
    return finding;
}

// Empty when the decoded stream has the planned rate and channels.
Reason FormatMismatch(int32_t sampleRate, int32_t channels, const AudioFormat& planned) {
    if (sampleRate == planned.sampleRate && channels == planned.channels) return {};
    Reason finding(ReasonCode::VerifyFormatDiffers);
    finding.rate = sampleRate;
    finding.channels = channels;
    finding.otherRate = planned.sampleRate;
    finding.number = planned.channels;
    return finding;
}

Reason LengthMismatch(uint64_t decoded, uint64_t planned) {
    return Finding(ReasonCode::VerifyLengthDiffers, decoded, planned);
}

Reason WidthMismatch(int32_t decoded, int32_t planned) {
    return Finding(ReasonCode::VerifyWidthDiffers, static_cast<uint64_t>(decoded),
                   static_cast<uint64_t>(planned));
}

// Why the target cannot be read: the reader's reason.
Reason CannotRead(const Reason& failure) {
    Reason finding(ReasonCode::VerifyCannotRead);
    finding.cause = {failure};
    return finding;
}

// Why the target cannot be decoded: the decoder's reason.
Reason CannotDecode(const Reason& failure) {
    Reason finding(ReasonCode::VerifyCannotDecode);
    finding.cause = {failure};
    return finding;
}

// The read loop every check shares: chunks until the end, each handed to `take`; false on a
// decoding error.
template <typename ReadChunk, typename Take>
bool DrainInto(ReadChunk read, Take take) {
    // Room for a chunk of any sample kind.
    std::array<int32_t, kMaxChunkSamples> left{};
    std::array<int32_t, kMaxChunkSamples> right{};
    PcmChunk chunk;
    chunk.left = left.data();
    chunk.right = right.data();
    for (;;) {
        chunk.count = 0;
        chunk.endOfStream = 0;
        if (!read(chunk)) return false;
        if (chunk.count > 0) take(chunk);
        if (chunk.count <= 0 || chunk.endOfStream) return true;
    }
}

// What a reader gave of one stretch of a WAV file.
struct StretchRead {
    PcmTally tally;
    Reason failure;  // why it could not be read; empty when it could
};

// Tallies up to `most` samples from where `reader` stands (a chunk read past them counts only
// up to them).
StretchRead TallyFrames(CWavReader& reader, const AudioFormat& format, uint64_t most) {
    StretchRead read;
    const bool drained = DrainInto(
        [&](PcmChunk& chunk) {
            if (read.tally.samples() >= most) return true;  // count 0: the stretch is read
            reader.ReadChunk(chunk);
            return chunk.count > 0 || reader.readFailure.empty();
        },
        [&](const PcmChunk& chunk) {
            const auto count = static_cast<int32_t>(std::min<uint64_t>(
                static_cast<uint64_t>(chunk.count), most - read.tally.samples()));
            read.tally.Add(chunk.left, chunk.right, count, format);
        });
    if (!drained) read.failure = Reason(reader.readFailure);
    return read;
}

// A WAV target written in stretches: each stretch is read by a reader of its own, on a thread
// of its own but the first, and must give back the tally its writer took; the last one reads
// to the end of the file.
Reason VerifyWavStretches(const std::string& path, const AudioFormat& format,
                          const PlannedTarget& planned) {
    const std::size_t count = planned.stretches.size();
    std::vector<StretchRead> reads(count);
    const auto readStretch = [&](std::size_t i, uint64_t first) {
        CWavReader reader;
        if (!reader.Open(path) || !reader.PrepareRead()) {
            reads[i].failure = reader.OpenFailure();
            return;
        }
        // A stretch that starts beyond the end of a file cut short gives nothing.
        if (!reader.SkipFrames(first)) return;
        reads[i] = TallyFrames(reader, format,
                               i + 1 == count ? UINT64_MAX : planned.stretches[i].samples());
    };
    std::vector<std::thread> readers;
    uint64_t first = planned.stretches[0].samples();
    for (std::size_t i = 1; i < count; ++i) {
        try {
            readers.emplace_back(readStretch, i, first);
        } catch (const std::system_error&) {
            readStretch(i, first);  // no thread to be had: read it here
        }
        first += planned.stretches[i].samples();
    }
    readStretch(0, 0);
    for (std::thread& reader : readers) reader.join();

    uint64_t decoded = 0;
    bool same = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (!reads[i].failure.empty()) return CannotRead(reads[i].failure);
        decoded += reads[i].tally.samples();
        same = same && reads[i].tally == planned.stretches[i];
    }
    if (decoded != planned.handed.samples()) {
        return LengthMismatch(decoded, planned.handed.samples());
    }
    if (!same) return Reason(ReasonCode::VerifySamplesDiffer);
    return {};
}

// A WAV target: the very samples it was handed, at the planned rate, channels and width.
Reason VerifyWav(const std::string& path, const PlannedTarget& planned) {
    CWavReader reader;
    if (!reader.Open(path) || !reader.PrepareRead()) return CannotRead(reader.OpenFailure());
    const AudioFormat format{reader.outChannels, static_cast<int32_t>(reader.sampleRate),
                             reader.outBits, reader.outFloating};
    if (Reason mismatch =
            FormatMismatch(format.sampleRate, format.channels, planned.written.encoded);
        !mismatch.empty()) {
        return mismatch;
    }
    if (format.bitsPerSample != planned.written.encoded.bitsPerSample ||
        format.floating != planned.written.encoded.floating) {
        return WidthMismatch(format.bitsPerSample, planned.written.encoded.bitsPerSample);
    }
    if (planned.stretches.size() > 1) return VerifyWavStretches(path, format, planned);
    const StretchRead whole = TallyFrames(reader, format, UINT64_MAX);
    if (!whole.failure.empty()) return CannotRead(whole.failure);
    if (whole.tally.samples() != planned.handed.samples()) {
        return LengthMismatch(whole.tally.samples(), planned.handed.samples());
    }
    if (whole.tally.digest() != planned.handed.digest()) {
        return Reason(ReasonCode::VerifySamplesDiffer);
    }
    return {};
}

// An OGG target: its full length at the planned rate and channels, and every comment written.
Reason VerifyOgg(const std::string& path, const PlannedTarget& planned) {
    COggDecoder decoder;
    if (!decoder.Open(path)) return CannotDecode(decoder.OpenFailure());
    if (Reason mismatch =
            FormatMismatch(decoder.sampleRate, decoder.channels, planned.written.encoded);
        !mismatch.empty()) {
        return mismatch;
    }
    uint64_t samples = 0;
    DrainInto(
        [&](PcmChunk& chunk) {
            decoder.Read(chunk);
            return true;
        },
        [&](const PcmChunk& chunk) { samples += static_cast<uint64_t>(chunk.count); });
    if (samples != planned.handed.samples())
        return LengthMismatch(samples, planned.handed.samples());
    if (decoder.AllComments() != planned.written.comments) {
        return Reason(ReasonCode::VerifyCommentsDiffer);
    }
    return {};
}

// A FLAC target: its frames are the bytes the encoder wrote, and libFLAC's verify mode decoded
// each of them back to the samples it was handed before writing it, so the file gives back those
// samples when its frames read back unchanged (a digest over them) behind the STREAMINFO the
// encoder ended with (rate, channels, width, length, MD5 signature) and every comment and
// picture written. This reads the file once instead of decoding it a second time.
Reason VerifyFlac(const std::string& path, const PlannedTarget& planned) {
    if (!planned.written.flacFrames) return Reason(ReasonCode::VerifyFramesNotRecorded);
    const FlacFrames& frames = *planned.written.flacFrames;
    CFlacDecoder decoder;
    if (!decoder.Open(path)) return CannotDecode(decoder.OpenFailure());
    const AudioFormat& encoded = planned.written.encoded;
    if (Reason mismatch = FormatMismatch(decoder.sampleRate, decoder.channels, encoded);
        !mismatch.empty()) {
        return mismatch;
    }
    if (decoder.bitsPerSample != encoded.bitsPerSample) {
        return WidthMismatch(decoder.bitsPerSample, encoded.bitsPerSample);
    }
    if (decoder.totalSamples != planned.handed.samples() ||
        frames.totalSamples != planned.handed.samples()) {
        return LengthMismatch(decoder.totalSamples, planned.handed.samples());
    }
    if (decoder.md5 != frames.md5) return Reason(ReasonCode::VerifyMd5Differs);
    if (decoder.AllComments() != planned.written.comments) {
        return Reason(ReasonCode::VerifyCommentsDiffer);
    }
    const OwnedFile file(std::fopen(path.c_str(), "rb"));
    if (!file || ::fseeko(file.get(), static_cast<off_t>(frames.start), SEEK_SET) != 0) {
        return Reason(ReasonCode::VerifyCannotReadAgain);
    }
    ByteDigest digest;
    std::vector<uint8_t> buffer(1 << 16);
    for (std::size_t got = 0;
         (got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0;) {
        digest.Add(buffer.data(), got);
    }
    if (std::ferror(file.get())) return Reason(ReasonCode::VerifyCannotReadAgain);
    if (digest.length() != frames.length || digest.value() != frames.digest) {
        return Reason(ReasonCode::VerifyFramesDiffer);
    }
    return {};
}

// An Opus target: its gapless length at 48 kHz (the encoder resamples any rate handed in and
// trims the end to the input's length, rounded up to a whole sample), the planned channels and
// every comment written.
Reason VerifyOpus(const std::string& path, const PlannedTarget& planned) {
    COpusDecoder decoder;
    if (!decoder.Open(path)) return CannotDecode(decoder.OpenFailure());
    if (Reason mismatch =
            FormatMismatch(COpusDecoder::kOutputRate, decoder.channels, planned.written.encoded);
        !mismatch.empty()) {
        return mismatch;
    }
    uint64_t samples = 0;
    const bool decoded =
        DrainInto([&](PcmChunk& chunk) { return decoder.Read(chunk); },
                  [&](const PcmChunk& chunk) { samples += static_cast<uint64_t>(chunk.count); });
    if (!decoded) return Finding(ReasonCode::VerifyDecodingError, samples, 0);
    const auto inputRate = static_cast<uint64_t>(std::max(planned.handedIn.sampleRate, 1));
    const uint64_t expected =
        (planned.handed.samples() * COpusDecoder::kOutputRate + inputRate - 1) / inputRate;
    if (samples != expected) return LengthMismatch(samples, expected);
    if (decoder.comments != planned.written.comments) {
        return Reason(ReasonCode::VerifyCommentsDiffer);
    }
    return {};
}

// Empty when the frames after an MP3 target's first one have the checksum its LAME tag records:
// a changed byte in the audio, which decodes without an error, is found this way.
Reason LameChecksumMismatch(const std::string& path, const PlannedTarget& planned) {
    const OwnedFile file(std::fopen(path.c_str(), "rb"));
    if (!file) return Reason(ReasonCode::VerifyCannotReadAgain);
    const auto frameStart = static_cast<int64_t>(planned.written.id3v2.size());
    const std::optional<LameMusicRecord> record = ReadLameMusicRecord(file.get(), frameStart);
    if (!record) return Reason(ReasonCode::VerifyLameTagMissing);
    const std::optional<uint16_t> crc =
        LameMusicCrc(file.get(), record->musicStart, record->musicEnd);
    if (!crc || *crc != record->crc) {
        return Reason(ReasonCode::VerifyChecksumDiffers);
    }
    return {};
}

// An MP3 target: decodes without error to its gapless length at the planned rate and channels
// (LAME resamples itself, so a length at another rate than the PCM handed in may differ by part
// of a frame), and both ID3 tags read back as written.
Reason VerifyMp3(const std::string& path, const PlannedTarget& planned) {
    CMp3Decoder decoder;
    if (!decoder.Open(path)) return CannotDecode(decoder.OpenFailure());
    const AudioFormat& encoded = planned.written.encoded;
    if (Reason mismatch = FormatMismatch(decoder.sampleRate(), decoder.channels(), encoded);
        !mismatch.empty()) {
        return mismatch;
    }
    uint64_t samples = 0;
    const bool decoded =
        DrainInto([&](PcmChunk& chunk) { return decoder.Read(chunk); },
                  [&](const PcmChunk& chunk) { samples += static_cast<uint64_t>(chunk.count); });
    if (!decoded) {
        Reason finding = Finding(ReasonCode::VerifyDecodingError, samples, 0);
        finding.detail = decoder.readFailure();
        return finding;
    }
    const uint64_t handed = planned.handed.samples();
    const bool resampled = encoded.sampleRate != planned.handedIn.sampleRate;
    const uint64_t expected = resampled && planned.handedIn.sampleRate > 0
                                  ? (handed * static_cast<uint64_t>(encoded.sampleRate) +
                                     static_cast<uint64_t>(planned.handedIn.sampleRate) / 2) /
                                        static_cast<uint64_t>(planned.handedIn.sampleRate)
                                  : handed;
    const auto frame = static_cast<uint64_t>(std::max(decoder.facts().samplesPerFrame, 1));
    const bool gapless = planned.lameTag || decoder.facts().encoderDelay >= 0;
    // Without a gapless header players keep the encoder's delay and padding: a few frames more.
    const bool lengthRight =
        gapless
            ? (resampled ? (samples > expected ? samples - expected : expected - samples) <= frame
                         : samples == expected)
            : samples >= expected && samples <= expected + 4 * frame;
    if (!lengthRight) return LengthMismatch(samples, expected);

    const FullTag* id3v2 = decoder.GetId3v2Tag();
    const std::optional<FullTag> written =
        planned.written.id3v2.empty() ? std::nullopt : ParseId3v2(planned.written.id3v2);
    if (written.has_value() != (id3v2 != nullptr) || (id3v2 != nullptr && *id3v2 != *written)) {
        return Reason(ReasonCode::VerifyId3v2Differs);
    }
    const std::array<uint8_t, 128>* id3v1 = decoder.GetId3v1Tag();
    if (planned.written.id3v1.has_value() != (id3v1 != nullptr) ||
        (id3v1 != nullptr && *id3v1 != *planned.written.id3v1)) {
        return Reason(ReasonCode::VerifyId3v1Differs);
    }
    // After the ID3v2 tag, whose size says where the first frame starts.
    if (planned.lameTag) return LameChecksumMismatch(path, planned);
    return {};
}

}  // namespace

bool VerifiesTargets(const AppSettings& settings, FormatCode targetFormat) {
    switch (settings.VerifyTargets) {
        case VERIFY_ALL:
            return true;
        case VERIFY_LOSSLESS: {
            const FormatInfo* format = FindFormat(targetFormat);
            return format != nullptr && format->lossless;
        }
        default:
            return false;
    }
}

Reason VerifyTargetFile(const std::string& path, const PlannedTarget& planned) {
    // One check per target format: a new target format adds its own here.
    switch (planned.format) {
        case FORMAT_WAV:
            return VerifyWav(path, planned);
        case FORMAT_OGG:
            return VerifyOgg(path, planned);
        case FORMAT_MP3:
            return VerifyMp3(path, planned);
        case FORMAT_FLAC:
            return VerifyFlac(path, planned);
        case FORMAT_OPUS:
            return VerifyOpus(path, planned);
        default:
            return Reason(ReasonCode::VerifyNoCheck);
    }
}

Reason StaleTagWarning(const PlannedTarget& planned) {
    if (!planned.levelChanged) return {};
    constexpr std::string_view kReplayGain = "REPLAYGAIN_";
    constexpr std::string_view kR128 = "R128_";
    bool stale = false;
    for (const std::string& comment : planned.written.comments) {
        stale = stale || StartsWithIgnoringAsciiCase(comment, kReplayGain) ||
                StartsWithIgnoringAsciiCase(comment, kR128);
    }
    if (!planned.written.id3v2.empty()) {
        if (const std::optional<FullTag> tag = ParseId3v2(planned.written.id3v2)) {
            for (const auto& [name, values] : tag->fields) {
                stale = stale || StartsWithIgnoringAsciiCase(name, kReplayGain);
            }
        }
    }
    return stale ? Reason(ReasonCode::StaleReplayGain) : Reason();
}

Reason VerifyTarget(const TempTarget& target, const PlannedTarget& planned) {
    // The open file itself, by its descriptor's name in /proc: a name swapped meanwhile cannot
    // put another file under the check.
    const int descriptor = target.DuplicateDescriptor();
    if (descriptor < 0) return Reason(ReasonCode::VerifyCannotOpenAgain);
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    Reason mismatch = ::access(path.c_str(), R_OK) == 0 ? VerifyTargetFile(path, planned)
                                                        : Reason(ReasonCode::VerifyCannotOpenAgain);
    ::close(descriptor);
    return mismatch;
}

}  // namespace sonalto
