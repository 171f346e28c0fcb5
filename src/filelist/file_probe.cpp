/*
 * Turns a path into a list entry by reading the file's properties through the matching decoder.
 * The file name picks the format, the file's status is checked, and a switch then leads to one
 * probe per format; Ogg files take a further step that looks at the codec inside. Each probe opens
 * a decoder of its own, passes on its refusal if opening fails, and otherwise converts its values
 * to the entry's units, with bit rates in kbit/s.
 */
#include "filelist/file_probe.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/file_queries.h"
#include "base/system_message.h"
#include "codecs/decoders/flac_decoder.h"
#include "codecs/decoders/mp3_decoder.h"
#include "codecs/decoders/ogg_content.h"
#include "codecs/decoders/ogg_decoder.h"
#include "codecs/decoders/opus_decoder.h"
#include "codecs/decoders/sndfile_decoder.h"
#include "codecs/wav/wav_reader.h"
#include "filelist/list_paths.h"

namespace sonalto {
namespace {

Probed ProbeOgg(const std::string& path) {
    COggDecoder decoder;
    if (!decoder.Open(path)) return Probed::Failure(decoder.OpenFailure());
    FileEntry entry;
    entry.format = FORMAT_OGG;
    entry.totalSamples = decoder.totalSamples;
    // Negative values are raised to 0 before the cast; -1 would otherwise become 4294967295.
    entry.sampleRate = static_cast<uint32_t>(std::max(decoder.sampleRate, 0));
    // The nominal bit rate, or for a stream that states none (-1) the average over the stream.
    const int32_t bitsPerSecond =
        decoder.bitrateNominal > 0 ? decoder.bitrateNominal : decoder.bitrateAverage;
    // Integer division drops the fraction: with no nominal rate and an average of 96500 bit/s, the
    // entry gets 96.
    entry.bitRate = std::max(bitsPerSecond, 0) / 1000;
    entry.channels = static_cast<uint32_t>(std::max(decoder.channels, 0));
    return Probed(std::move(entry));
}

Probed ProbeMp3(const std::string& path) {
    CMp3Decoder decoder;
    if (!decoder.Open(path)) return Probed::Failure(decoder.OpenFailure());
    FileEntry entry;
    entry.format = FORMAT_MP3;
    entry.totalSamples = decoder.totalSamples();
    entry.sampleRate = static_cast<uint32_t>(std::max(decoder.sampleRate(), 0));
    entry.bitRate = decoder.bitrate();
    // For MP3 this field holds the channel mode, not a count, so readers of the entry must look at
    // its format before using it.
    entry.channels = static_cast<uint32_t>(decoder.GetChannelMode());
    return Probed(std::move(entry));
}

Probed ProbeWav(const std::string& path) {
    CWavReader reader;
    if (!reader.Open(path)) return Probed::Failure(reader.OpenFailure());
    FileEntry entry;
    entry.format = FORMAT_WAV;
    entry.totalSamples = reader.totalSamples;
    entry.sampleRate = reader.sampleRate;
    entry.channels = reader.channels;  // all of them, though only two are converted
    // Compressed formats may store 0 bits per sample; the decoded width stands in then.
    const uint64_t bits = reader.bitsPerSample != 0
                              ? reader.bitsPerSample
                              : static_cast<uint64_t>(std::max(reader.outBits, 0));
    // 64-bit arithmetic: a header may claim any rate and channel count.
    const uint64_t kbps = bits * reader.channels * reader.sampleRate / 1000;
    // 16 bits, 2 channels and 44100 Hz give 1411 kbit/s. Anything above the int32_t maximum is
    // capped there, so the cast cannot turn it negative.
    entry.bitRate = static_cast<int32_t>(
        std::min<uint64_t>(kbps, static_cast<uint64_t>(std::numeric_limits<int32_t>::max())));
    return Probed(std::move(entry));
}

// Lengths beyond 32 bits keep the low bits, as an OGG file's total does.
uint32_t Low32(uint64_t samples) {
    // A count of 4294967301 becomes 5, so a length computed from the entry wraps as well; code
    // that needs the true length must use the decoder's 64-bit count.
    return static_cast<uint32_t>(samples);
}

// Rounds down to whole kbit/s and caps the result at the largest int32_t.
int32_t KbpsOf(uint64_t bitsPerSecond) {
    return static_cast<int32_t>(std::min<uint64_t>(
        bitsPerSecond / 1000, static_cast<uint64_t>(std::numeric_limits<int32_t>::max())));
}

// The bit rate a FLAC file averages: its whole size over its length.
int32_t AverageKbps(const std::string& path, uint64_t totalSamples, int32_t sampleRate) {
    const std::optional<FileStatus> status = StatusOf(path);
    // Guards the division below: a stream with no stated length or rate gets a bit rate of 0
    // rather than a failed probe.
    if (!status || totalSamples == 0 || sampleRate <= 0) return 0;
    const long double seconds = static_cast<long double>(totalSamples) / sampleRate;
    // A file of 30,000,000 bytes with 10,584,000 samples at 44100 Hz lasts 240 seconds, which
    // gives 1,000,000 bit/s and so 1000 kbit/s. Tags and pictures count too, as the size is that
    // of the whole file.
    return KbpsOf(static_cast<uint64_t>(static_cast<long double>(status->size) * 8 / seconds));
}

Probed ProbeFlac(const std::string& path) {
    CFlacDecoder decoder;
    if (!decoder.Open(path)) return Probed::Failure(decoder.OpenFailure());
    FileEntry entry;
    entry.format = FORMAT_FLAC;
    entry.totalSamples = Low32(decoder.totalSamples);
    entry.sampleRate = static_cast<uint32_t>(decoder.sampleRate);
    // Takes the full 64-bit sample count, not the shortened one in the entry, so that very long
    // files still get a correct average.
    entry.bitRate = AverageKbps(path, decoder.totalSamples, decoder.sampleRate);
    entry.channels = static_cast<uint32_t>(decoder.channels);
    return Probed(std::move(entry));
}

Probed ProbeOpus(const std::string& path) {
    COpusDecoder decoder;
    if (!decoder.Open(path)) return Probed::Failure(decoder.OpenFailure());
    FileEntry entry;
    entry.format = FORMAT_OPUS;
    entry.totalSamples = Low32(decoder.totalSamples);
    // The rate is the decoder's fixed output rate, not one read from the file.
    entry.sampleRate = COpusDecoder::kOutputRate;
    entry.bitRate = KbpsOf(static_cast<uint64_t>(decoder.averageBitRate));
    entry.channels = static_cast<uint32_t>(decoder.channels);
    return Probed(std::move(entry));
}

Probed ProbeSndfile(const std::string& path, SndfileContainer container) {
    CSndfileDecoder decoder;
    if (!decoder.Open(path, container)) return Probed::Failure(decoder.OpenFailure());
    FileEntry entry;
    // Every container other than Aiff is labelled FORMAT_W64, so a new container needs its own
    // case here.
    entry.format = container == SndfileContainer::Aiff ? FORMAT_AIFF : FORMAT_W64;
    entry.totalSamples = Low32(decoder.totalSamples);
    entry.sampleRate = static_cast<uint32_t>(decoder.sampleRate);
    const uint64_t bits = static_cast<uint64_t>(decoder.bitsPerSample) *
                          static_cast<uint64_t>(decoder.channels) *
                          static_cast<uint64_t>(decoder.sampleRate);
    // 24 bits, 2 channels and 48000 Hz give 2304 kbit/s. Where the decoder states no sample width,
    // the product is 0 and the byte rate serves instead: 16000 bytes per second give 128.
    entry.bitRate =
        KbpsOf(decoder.bitsPerSample > 0 ? bits : static_cast<uint64_t>(decoder.byteRate) * 8);
    entry.channels = static_cast<uint32_t>(decoder.channels);
    return Probed(std::move(entry));
}

// An Ogg file is probed by the codec it carries; a file that is not Ogg at all is left to the
// Vorbis decoder, whose refusal names it.
Probed ProbeOggByContent(const std::string& path) {
    // Opus and FLAC streams get entries marked FORMAT_OPUS or FORMAT_FLAC, so an entry's format
    // can differ from what the file name suggests. Speex and other contents are refused without
    // opening a decoder.
    switch (OggContentOf(path)) {
        case OggContent::Opus:
            return ProbeOpus(path);
        case OggContent::Flac:
            return ProbeFlac(path);
        case OggContent::Speex:
            return Probed::Failure(Reason(ReasonCode::SpeexInOgg));
        case OggContent::Other:
            return Probed::Failure(Reason(ReasonCode::NotOggAudio));
        case OggContent::Vorbis:
        case OggContent::NotOgg:
            break;
    }
    return ProbeOgg(path);
}

}  // namespace

// No default: a format the switch leaves out is a warning, an error in the strict build.
Probed ProbeOfFormat(FormatCode format, const std::string& path) {
    switch (format) {
        case FORMAT_OGG:
            return ProbeOggByContent(path);
        case FORMAT_OPUS:
            return ProbeOpus(path);
        case FORMAT_FLAC:
            return ProbeFlac(path);
        case FORMAT_AIFF:
            return ProbeSndfile(path, SndfileContainer::Aiff);
        case FORMAT_W64:
            return ProbeSndfile(path, SndfileContainer::Wave64);
        case FORMAT_MP3:
            return ProbeMp3(path);
        case FORMAT_WAV:
            return ProbeWav(path);
    }
    // Reached when the format matches none of the cases, so the caller gets a reason and not an
    // undefined result.
    return Probed::Failure(Reason(ReasonCode::NoProbe));
}

Probed ProbeAudioFileWithReason(const std::string& path) {
    // Judged by the name alone, so an unsupported extension is refused before the file system is
    // asked.
    const std::optional<SourceKind> kind = SourceKindOfPath(path);
    if (!kind) return Probed::Failure(Reason(ReasonCode::NotSupportedAudioFile));
    const std::optional<FileStatus> status = StatusOf(path);
    if (!status) {
        // Without the system's words, the file is not there.
        return Probed::Failure(Reason(ReasonCode::CannotOpenFile, OpenForReadingFailure(path)));
    }
    // Tested before the regular-file check, which a folder would fail too, so that a folder gets
    // its own reason.
    if (status->folder) return Probed::Failure(Reason(ReasonCode::FolderNotFile));
    // Keeps the decoders away from things such as a named pipe called "a.wav", where opening for
    // reading can block until a writer appears.
    if (!status->regularFile) return Probed::Failure(Reason(ReasonCode::NotRegularFile));
    Probed probed = ProbeOfFormat(kind->format->code, path);
    // The format probes leave sourcePath empty; it is filled in here, once for all of them.
    if (probed.entry) probed.entry->sourcePath = path;
    return probed;
}

// Drops the failure reason; callers that report why a file was refused need
// ProbeAudioFileWithReason.
std::optional<FileEntry> ProbeAudioFile(const std::string& path) {
    return ProbeAudioFileWithReason(path).entry;
}

}  // namespace sonalto
