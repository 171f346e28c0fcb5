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
// cores. Write copies the chunk into one of a few slots and returns; the thread writes the slots
// to the wrapped sink in the order they were filled, so the target is the one the wrapped sink
// makes alone. A full queue makes Write wait; a write the wrapped sink refuses makes this and
// every later Write, and Finish, return false. The slots grow to the largest chunk once and are
// reused.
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

  private:
    struct Slot {
        std::vector<uint8_t> left;
        std::vector<uint8_t> right;
        int32_t count = 0;
    };
    static constexpr std::size_t kSlots = 4;

    void WriteQueued();
    void Stop(bool discardQueued);

    std::unique_ptr<PcmSink> sink_;
    AudioFormat format_;
    std::size_t sampleBytes_;
    std::array<Slot, kSlots> slots_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t first_ = 0;   // the oldest queued slot
    std::size_t queued_ = 0;  // slots filled and not yet written
    bool closing_ = false;    // no more chunks come
    bool discard_ = false;    // stop without writing what is queued
    bool failed_ = false;     // the wrapped sink refused a write
    std::thread thread_;
};

}  // namespace sonalto
