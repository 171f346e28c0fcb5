#include "convert/segmented_decode.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "base/reason.h"
#include "codecs/wav/little_endian.h"
#include "codecs/wav/wav_writer.h"
#include "convert/chunk_loop.h"
#include "convert/target_format.h"

namespace sonalto {

namespace {

constexpr uint32_t kRiffSizeOffset = 4;
constexpr uint32_t kDataSizeOffset = 40;

// What the stretches share while they decode.
struct Shared {
    std::atomic<uint64_t> samplesDone{0};
    std::atomic<bool> stop{false};
};

// One stretch of the source: [first, end) of its samples, the last one to the end of the stream.
struct Segment {
    uint64_t first = 0;
    uint64_t end = 0;
    bool last = false;
    std::unique_ptr<PcmSource> source;
    // Its outcome.
    bool decodedAsWhole = false;  // exactly its samples came, as a pass from the start gives them
    int writeError = 0;
    uint64_t clipped = 0;
    PcmTally handed;  // its frames as written, when the target is verified
};

bool WriteAt(int descriptor, const uint8_t* bytes, std::size_t size, uint64_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(descriptor, bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<uint64_t>(written);
    }
    return true;
}

// Decodes one stretch into its place in the file, frames laid out as CWavWriter lays them out
// (16 bits, little-endian, left before right). `onChunk` runs after every chunk on the calling
// thread.
template <typename OnChunk>
void DecodeSegment(Segment& segment, const AudioFormat& format, const SegmentedWav& job,
                   Shared& shared, OnChunk onChunk) {
    const std::optional<float> levelFactor = job.levelFactor;
    const int descriptor = job.descriptor;
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(format.channels);
    std::vector<uint8_t> buffer(CWavWriter::kBufferBytes);
    std::size_t buffered = 0;
    uint64_t position = segment.first;  // the next sample to decode
    uint64_t writtenTo = segment.first;
    uint64_t writeBackFrom = CWavWriter::kHeaderBytes + segment.first * frameBytes;
    const auto flush = [&] {
        const uint64_t offset = CWavWriter::kHeaderBytes + writtenTo * frameBytes;
        if (!WriteAt(descriptor, buffer.data(), buffered, offset)) {
            segment.writeError = errno;
            return false;
        }
        writtenTo += buffered / frameBytes;
        buffered = 0;
        // Write-back starts as the file is written, as CWavWriter starts it.
        const uint64_t reached = CWavWriter::kHeaderBytes + writtenTo * frameBytes;
        if (reached - writeBackFrom >= CWavWriter::kWriteBackBytes) {
            ::sync_file_range(descriptor, static_cast<off64_t>(writeBackFrom),
                              static_cast<off64_t>(reached - writeBackFrom), SYNC_FILE_RANGE_WRITE);
            writeBackFrom = reached;
        }
        return true;
    };

    std::array<int16_t, kMaxChunkSamples> left{};
    std::array<int16_t, kMaxChunkSamples> right{};
    PcmChunk chunk{left.data(), right.data(), 0, 0};
    for (;;) {
        if (shared.stop.load(std::memory_order_relaxed)) return;
        if (!segment.last && position == segment.end) break;
        chunk.count = 0;
        chunk.endOfStream = 0;
        const ReadOutcome outcome = segment.source->Read(chunk);
        if (outcome == ReadOutcome::Error) return;  // the single pass says where and why
        if (outcome == ReadOutcome::End) break;
        if (!segment.source->Gapless()) {
            shared.stop = true;  // the file goes back to the single pass: no use going on
            return;
        }
        auto count = static_cast<uint64_t>(std::max(chunk.count, 0));
        if (!segment.last) count = std::min(count, segment.end - position);
        const auto samples = static_cast<int32_t>(count);
        if (levelFactor) {
            segment.clipped +=
                ScaleLevel16(left.data(), right.data(), samples, format.channels, *levelFactor);
        }
        if (job.handed != nullptr || job.stretches != nullptr)
            segment.handed.Add(left.data(), right.data(), samples, format);
        for (int32_t i = 0; i < samples;) {
            if (buffered + frameBytes > buffer.size() && !flush()) return;
            const auto pass = static_cast<int32_t>(std::min<std::size_t>(
                (buffer.size() - buffered) / frameBytes, static_cast<std::size_t>(samples - i)));
            uint8_t* out = buffer.data() + buffered;
            // One loop per layout, each simple enough for the compiler to vectorise.
            if (format.channels == 2) {
                for (int32_t s = i; s < i + pass; ++s, out += 4) {
                    StoreLe16(out, static_cast<uint16_t>(left[static_cast<std::size_t>(s)]));
                    StoreLe16(out + 2, static_cast<uint16_t>(right[static_cast<std::size_t>(s)]));
                }
            } else {
                for (int32_t s = i; s < i + pass; ++s, out += 2) {
                    StoreLe16(out, static_cast<uint16_t>(left[static_cast<std::size_t>(s)]));
                }
            }
            buffered += static_cast<std::size_t>(pass) * frameBytes;
            i += pass;
        }
        position += count;
        shared.samplesDone.fetch_add(count, std::memory_order_relaxed);
        onChunk();
        if (chunk.endOfStream) break;
    }
    if (buffered > 0 && !flush()) return;
    // A stretch that ended early, a stream that ended elsewhere than it said, a gap skipped (the
    // single pass closes it up, so what follows moves), or something to tell about the stream:
    // the single pass converts the file and reports it as it always has.
    segment.decodedAsWhole = position == segment.end && segment.source->Gapless() &&
                             segment.source->Warnings().empty() && segment.source->Damage().empty();
}

bool PatchSize(int descriptor, uint32_t offset, uint32_t value) {
    std::array<uint8_t, 4> bytes{};
    StoreLe32(bytes.data(), value);
    return WriteAt(descriptor, bytes.data(), bytes.size(), offset);
}

}  // namespace

SegmentedOutcome DecodeWavInSegments(const SegmentedWav& job, std::unique_ptr<PcmSink>& sink,
                                     FileMonitor& monitor) {
    const AudioFormat format = job.source->Format();
    const uint64_t total = job.source->TotalSamples();
    const auto rate = static_cast<uint64_t>(std::max(format.sampleRate, 0));
    const uint64_t frameBytes = 2 * static_cast<uint64_t>(std::max(format.channels, 0));
    if (format.bitsPerSample != 16 || NeedsConversion(format, job.target) || rate == 0 ||
        CWavWriter::kHeaderBytes + total * frameBytes > CWavWriter::kMaxFileBytes) {
        return SegmentedOutcome::NotSplit;
    }
    const uint64_t byLength = total / (rate * kMinSegmentSeconds);
    const auto count = static_cast<std::size_t>(
        std::min<uint64_t>(static_cast<uint64_t>(std::max(monitor.freeCores(), 1)), byLength));
    if (count < 2) return SegmentedOutcome::NotSplit;

    std::vector<Segment> segments(count);
    for (std::size_t i = 0; i < count; ++i) {
        Segment& segment = segments[i];
        segment.first = total * i / count;
        segment.end = total * (i + 1) / count;
        segment.last = i + 1 == count;
        segment.source = MakeSource(job.sourceFormat, job.options);
        if (!segment.source || !segment.source->Open(job.sourcePath) ||
            segment.source->Format().channels != format.channels ||
            segment.source->Format().sampleRate != format.sampleRate ||
            (segment.first > 0 && !segment.source->SeekExactly(segment.first))) {
            return SegmentedOutcome::NotSplit;
        }
    }

    Shared shared;
    std::mutex lock;
    std::condition_variable ended;
    std::size_t running = count - 1;
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < count; ++i) {
        workers.emplace_back([&, i] {
            DecodeSegment(segments[i], format, job, shared, [] {});
            {
                const std::lock_guard<std::mutex> hold(lock);
                --running;
            }
            ended.notify_all();
        });
    }
    // This thread reports the progress of all of them and hears the cancel.
    bool cancelled = false;
    const auto report = [&] {
        monitor.Progress(shared.samplesDone.load(std::memory_order_relaxed), total);
        if (!cancelled && monitor.cancelled()) {
            cancelled = true;
            shared.stop = true;
        }
    };
    DecodeSegment(segments[0], format, job, shared, report);
    if (!segments[0].decodedAsWhole) shared.stop = true;
    {
        std::unique_lock<std::mutex> hold(lock);
        while (!ended.wait_for(hold, std::chrono::milliseconds(50), [&] { return running == 0; })) {
            hold.unlock();
            report();
            hold.lock();
        }
    }
    for (std::thread& worker : workers) worker.join();

    if (cancelled) return SegmentedOutcome::Failed;
    for (const Segment& segment : segments) {
        if (segment.writeError != 0) {
            monitor.Failed(WriteFault(segment.writeError));
            return SegmentedOutcome::Failed;
        }
    }
    const bool whole = std::all_of(segments.begin(), segments.end(),
                                   [](const Segment& segment) { return segment.decodedAsWhole; });
    if (!whole) {
        // Back to the header alone, where the single pass starts writing.
        if (::ftruncate(job.descriptor, CWavWriter::kHeaderBytes) != 0) {
            monitor.Failed(WriteFault(errno));
            return SegmentedOutcome::Failed;
        }
        return SegmentedOutcome::NotSplit;
    }

    monitor.Progress(total, total);
    uint64_t clipped = 0;
    for (const Segment& segment : segments) clipped += segment.clipped;
    if (clipped > 0) {
        Reason warning(ReasonCode::SamplesClipped);
        warning.position = clipped;
        monitor.Warn(warning);
    }
    // The sink closes on its own count of the file, the header alone; the real sizes follow.
    sink.reset();
    const uint64_t fileBytes = CWavWriter::kHeaderBytes + total * frameBytes;
    if (!PatchSize(job.descriptor, kRiffSizeOffset, static_cast<uint32_t>(fileBytes - 8)) ||
        !PatchSize(job.descriptor, kDataSizeOffset,
                   static_cast<uint32_t>(fileBytes - CWavWriter::kHeaderBytes))) {
        monitor.Failed(WriteFault(errno));
        return SegmentedOutcome::Failed;
    }
    if (job.handed != nullptr) {
        PcmTally combined;
        for (const Segment& segment : segments) combined.Append(segment.handed);
        *job.handed = combined;
    }
    if (job.stretches != nullptr) {
        job.stretches->clear();
        for (const Segment& segment : segments) job.stretches->push_back(segment.handed);
    }
    return SegmentedOutcome::Converted;
}

}  // namespace sonalto
