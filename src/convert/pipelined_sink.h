#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "convert/pcm_sink.h"

namespace sonalto {

// Moves a sink's work onto a thread of its own, so that decoding and encoding one file use two
// cores. Write copies the chunk into one of the slots and returns; the thread writes the slots
// to the wrapped sink in the order they were filled, so the target is the one the wrapped sink
// makes alone. A full queue makes Write wait; a write the wrapped sink refuses makes this and
// every later Write, and Finish, return false. The slots grow to the largest chunk once and are
// reused. Either side that has to wait sleeps until half the queue has moved, so the threads
// wake once per many chunks, not once per chunk.
class PipelinedSink final : public PcmSink {
  public:
    explicit PipelinedSink(std::unique_ptr<PcmSink> sink);
    // Stops the thread without writing what is still queued (a cancelled or failed file).
    ~PipelinedSink() override;
    PipelinedSink(const PipelinedSink&) = delete;
    PipelinedSink& operator=(const PipelinedSink&) = delete;

    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override;
    // Waits until every queued chunk is written, then finishes the wrapped sink.
    bool Finish() override;
    // The wrapped sink's: read once a Write or Finish has returned false, when its thread has
    // stopped writing.
    std::string WriteFailure() const override { return sink_->WriteFailure(); }
    std::string FinishWarning() const override { return sink_->FinishWarning(); }
    // Once Finish has returned, when the thread no longer touches the wrapped sink.
    WrittenTarget Written() const override { return sink_->Written(); }

  private:
    struct Slot {
        std::vector<uint8_t> left;
        std::vector<uint8_t> right;
        int32_t count = 0;
    };
    static constexpr std::size_t kSlots = 32;
    static constexpr std::size_t kHalf = kSlots / 2;

    void WriteQueued();
    void Stop(bool discardQueued);

    std::unique_ptr<PcmSink> sink_;
    AudioFormat format_;
    std::size_t sampleBytes_;
    std::array<Slot, kSlots> slots_;
    std::mutex lock_;
    std::condition_variable chunksReady_;  // for the thread: half the queue filled, or closing
    std::condition_variable spaceFree_;    // for Write: half the queue free, or failed
    std::size_t first_ = 0;                // the oldest queued slot
    std::size_t queued_ = 0;               // slots filled and not yet written
    bool closing_ = false;                 // no more chunks come
    bool discard_ = false;                 // stop without writing what is queued
    bool failed_ = false;                  // the wrapped sink refused a write
    std::thread thread_;
};

}  // namespace sonalto
