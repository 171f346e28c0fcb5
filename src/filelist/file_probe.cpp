/*
 * Turns a path into a file list row by checking it and reading its audio properties.
 * ProbeAudioFileWithReason looks at the extension first, then at the file's status, and only then
 * lets ProbeOgg, ProbeMp3 or ProbeWav open a decoder. Each of these copies plain values into a
 * FileEntry, so nothing in the row depends on the decoder, a local that ends with the call.
 * Failures travel back as text in Probed, which ProbeAudioFile drops.
 */
#include "filelist/file_probe.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/file_queries.h"
#include "base/system_message.h"
#include "codecs/mp3_decoder.h"
#include "codecs/ogg_decoder.h"
#include "codecs/wav_reader.h"
#include "filelist/list_paths.h"

namespace sonalto {
namespace {

Probed ProbeOgg(const std::string& path) {
    COggDecoder decoder;
    if (!decoder.Open(path)) return Probed::Failure(decoder.openFailure);
    FileEntry entry;
    entry.format = FORMAT_OGG;
    entry.totalSamples = decoder.totalSamples;
    // Clamped before the cast, since a rate of -1 would otherwise become 4294967295.
    entry.sampleRate = static_cast<uint32_t>(std::max(decoder.sampleRate, 0));
    // The nominal bit rate, or for a stream that states none (-1) the average over the stream.
    const int32_t bitsPerSecond =
        decoder.bitrateNominal > 0 ? decoder.bitrateNominal : decoder.bitrateAverage;
    // Bits to kilobits per second, rounded down: 128500 gives 128. A negative rate ends up as 0.
    entry.bitRate = std::max(bitsPerSecond, 0) / 1000;
    entry.channels = static_cast<uint32_t>(std::max(decoder.channels, 0));
    return Probed(std::move(entry));
}

Probed ProbeMp3(const std::string& path) {
    CMp3Decoder decoder;
    if (!decoder.Open(path)) return Probed::Failure(decoder.openFailure());
    FileEntry entry;
    entry.format = FORMAT_MP3;
    entry.totalSamples = decoder.totalSamples();
    entry.sampleRate = static_cast<uint32_t>(std::max(decoder.sampleRate(), 0));
    // Stored undivided, so it has to be in kbps already, the unit BitRateText prints.
    entry.bitRate = decoder.bitrate();
    // For MP3 this field holds the channel mode code, not a count: ChannelText reads 3 as "Mono".
    entry.channels = static_cast<uint32_t>(decoder.GetChannelMode());
    return Probed(std::move(entry));
}

Probed ProbeWav(const std::string& path) {
    CWavReader reader;
    if (!reader.Open(path)) return Probed::Failure(reader.openFailure);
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
    // 16 bits, 2 channels and 44100 Hz give 1411. Larger results are capped, so the narrowing cast
    // can't produce a negative rate.
    entry.bitRate = static_cast<int32_t>(
        std::min<uint64_t>(kbps, static_cast<uint64_t>(std::numeric_limits<int32_t>::max())));
    return Probed(std::move(entry));
}

}  // namespace

Probed ProbeAudioFileWithReason(const std::string& path) {
    const PathKind kind = KindOfPath(path);
    if (!IsSupportedAudioKind(kind)) return Probed::Failure("not an OGG, MP3 or WAV file");
    const std::optional<FileStatus> status = StatusOf(path);
    if (!status) {
        const std::string unreadable = OpenForReadingFailure(path);
        return Probed::Failure("cannot open the file: " +
                               (unreadable.empty() ? std::string("no such file") : unreadable));
    }
    if (status->folder) return Probed::Failure("a folder, not a file");
    // Checked before a decoder opens the path, because opening a pipe, for example, could block
    // until something writes to it.
    if (!status->regularFile) return Probed::Failure("not a regular file");
    Probed probed(std::nullopt);
    switch (kind) {
        case PathKind::Ogg:
            probed = ProbeOgg(path);
            break;
        case PathKind::Mp3:
            probed = ProbeMp3(path);
            break;
        case PathKind::Wav:
            probed = ProbeWav(path);
            break;
        default:
            break;
    }
    // The probes leave sourcePath unset, so a successful entry gets it here.
    if (probed.entry) probed.entry->sourcePath = path;
    return probed;
}

std::optional<FileEntry> ProbeAudioFile(const std::string& path) {
    return ProbeAudioFileWithReason(path).entry;
}

}  // namespace sonalto
