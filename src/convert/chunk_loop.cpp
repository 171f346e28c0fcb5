#include "convert/chunk_loop.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "codecs/processing/resampler.h"
#include "convert/target_format.h"

namespace sonalto {

namespace {

// The conversion stage between source and sink, with its output buffers.
class Conversion {
  public:
    Conversion(const AudioFormat& input, const AudioFormat& output, bool dither) {
        resampler_.input = input;
        resampler_.output = output;
        resampler_.dither = dither;
        ready_ = resampler_.Open();
        const auto capacity = static_cast<std::size_t>(resampler_.OutputCapacity());
        // Slots of 4 bytes hold every kind; 16-bit output uses the first half.
        left_.resize(capacity);
        if (output.channels == 2) right_.resize(capacity);
    }

    // False when the resampler refused the pair of formats.
    bool ready() const { return ready_; }

    // Converts a chunk and writes it; false when the sink refused it.
    bool Write(PcmSink& sink, const void* left, const void* right, int32_t count) {
        int32_t produced = 0;
        if (!resampler_.Process(left, right, count, left_.data(), RightOut(), produced)) {
            return false;
        }
        return produced <= 0 || sink.Write(left_.data(), RightOut(), produced);
    }

    // Writes what the rate filters still hold at the end of the source.
    bool Flush(PcmSink& sink) {
        // Each call returns at most one buffer; the look-ahead is far shorter than the bound.
        for (int call = 0; call < 64; ++call) {
            int32_t produced = 0;
            if (!resampler_.Flush(left_.data(), RightOut(), produced)) return false;
            if (produced <= 0) return true;
            if (!sink.Write(left_.data(), RightOut(), produced)) return false;
        }
        return true;
    }

  private:
    int32_t* RightOut() { return right_.empty() ? nullptr : right_.data(); }

    CResampler resampler_;
    bool ready_ = false;
    std::vector<int32_t> left_;
    std::vector<int32_t> right_;
};

}  // namespace

bool PumpChunks(PcmSource& source, PcmSink& sink, std::optional<float> levelFactor,
                FileMonitor& monitor, bool dither) {
    const AudioFormat input = source.Format();
    const AudioFormat output = sink.Format();
    std::optional<Conversion> conversion;
    if (NeedsConversion(input, output)) {
        conversion.emplace(input, output, dither);
        if (!conversion->ready()) {
            Reason reason(ReasonCode::CannotResample);
            reason.rate = input.sampleRate;
            reason.otherRate = output.sampleRate;
            monitor.Failed(reason);
            return false;
        }
    }

    // Room for a chunk of any sample kind.
    std::array<int32_t, kMaxChunkSamples> left{};
    std::array<int32_t, kMaxChunkSamples> right{};
    PcmChunk chunk;
    chunk.left = left.data();
    chunk.right = right.data();
    chunk.endOfStream = 0;
    const uint64_t totalSamples = source.TotalSamples();
    uint64_t samplesRead = 0;
    uint64_t clipped = 0;

    for (;;) {
        chunk.count = 0;
        const ReadOutcome outcome = source.Read(chunk);
        if (outcome == ReadOutcome::Error) {
            Reason reason(ReasonCode::DecodingError);
            reason.position = samplesRead;
            reason.rate = input.sampleRate;
            reason.detail = source.ReadFailure();
            monitor.Failed(reason);
            return false;
        }
        if (outcome == ReadOutcome::End) break;

        samplesRead += static_cast<uint64_t>(std::max(chunk.count, 0));
        monitor.Progress(samplesRead, totalSamples);
        // Cancel drops the chunk just read, unless the source has already ended with it: then
        // the file is complete but for this chunk, and it is written.
        if (monitor.cancelled() && !chunk.endOfStream) return false;

        if (levelFactor)
            clipped += ScaleLevel(chunk.left, chunk.right, chunk.count, input, *levelFactor);
        const bool written = conversion
                                 ? conversion->Write(sink, chunk.left, chunk.right, chunk.count)
                                 : sink.Write(chunk.left, chunk.right, chunk.count);
        if (!written) {
            monitor.Failed(sink.WriteFailure());
            return false;
        }
        if (chunk.endOfStream) break;
    }
    // Never an empty target reported as converted from a source that promised audio.
    if (const Reason failure = source.EndFailure(samplesRead); !failure.empty()) {
        monitor.Failed(failure);
        return false;
    }
    for (const Reason& warning : source.Warnings()) monitor.Warn(warning);
    if (conversion && !conversion->Flush(sink)) {
        monitor.Failed(sink.WriteFailure());
        return false;
    }
    if (clipped > 0) {
        Reason warning(ReasonCode::SamplesClipped);
        warning.position = clipped;
        monitor.Warn(warning);
    }
    // A source cut short still converts, but the user should learn that it is damaged. A tenth
    // of a second of slack covers a partial last block or frame that decoders drop.
    const uint64_t slack = static_cast<uint64_t>(std::max(input.sampleRate, 0)) / 10;
    if (source.LengthStated() && samplesRead + slack < totalSamples) {
        Reason warning(ReasonCode::SourceEndsEarly);
        warning.position = samplesRead;
        warning.total = totalSamples;
        warning.rate = input.sampleRate;
        monitor.Warn(warning);
    }
    return true;
}

}  // namespace sonalto
