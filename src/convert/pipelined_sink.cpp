/*
 * Hands chunks from the calling thread to a writer thread through a ring of slots guarded by one
 * mutex. Samples are copied and written outside the lock; only the indices and flags change under
 * it. Stopping joins the thread, after which the caller may use the wrapped sink directly.
 */
#include "convert/pipelined_sink.h"

#include <cstring>

namespace sonalto {

PipelinedSink::PipelinedSink(std::unique_ptr<PcmSink> sink)
    : sink_(std::move(sink)),
      format_(sink_->Format()),
      sampleBytes_(HeldSampleBytes(format_)),
      thread_([this] { WriteQueued(); }) {}

PipelinedSink::~PipelinedSink() {
    Stop(true);
}

bool PipelinedSink::Write(const void* left, const void* right, int32_t count) {
    if (count <= 0) return true;
    std::unique_lock<std::mutex> hold(lock_);
    // Waits only when all 32 slots are full, then until 16 or fewer remain or the sink has failed.
    if (queued_ == kSlots) spaceFree_.wait(hold, [this] { return queued_ <= kHalf || failed_; });
    if (failed_) return false;
    // The slot past the queued ones is the writer's own until it is counted as queued.
    Slot& slot = slots_[(first_ + queued_) % kSlots];
    hold.unlock();

    const std::size_t bytes = static_cast<std::size_t>(count) * sampleBytes_;
    if (slot.left.size() < bytes) slot.left.resize(bytes);
    std::memcpy(slot.left.data(), left, bytes);
    if (right != nullptr) {
        if (slot.right.size() < bytes) slot.right.resize(bytes);
        std::memcpy(slot.right.data(), right, bytes);
    }
    slot.count = count;

    hold.lock();
    // Notifies only on the step from 15 to 16, the count the sleeping thread waits for.
    const bool wake = ++queued_ == kHalf;
    hold.unlock();
    if (wake) chunksReady_.notify_one();
    return true;
}

void PipelinedSink::WriteQueued() {
    for (;;) {
        std::unique_lock<std::mutex> hold(lock_);
        if (queued_ == 0) {
            chunksReady_.wait(hold, [this] { return queued_ >= kHalf || closing_; });
        }
        // An empty queue here means closing, since the wait ends otherwise only at half full.
        if (discard_ || queued_ == 0) return;
        Slot& slot = slots_[first_];
        hold.unlock();

        // The slot stays counted as queued during this write, so the other side cannot refill it.
        const bool written = sink_->Write(
            slot.left.data(), format_.channels == 2 ? slot.right.data() : nullptr, slot.count);
        hold.lock();
        // Raising first_ while lowering queued_ leaves their sum modulo 32 unchanged, so a slot
        // being filled meanwhile keeps its place.
        first_ = (first_ + 1) % kSlots;
        const bool wake = --queued_ == kHalf || !written;
        if (!written) failed_ = true;
        hold.unlock();
        if (wake) spaceFree_.notify_one();
        if (!written) return;
    }
}

void PipelinedSink::Stop(bool discardQueued) {
    // Makes repeated stops harmless: SetLateReplayGain, Finish and the destructor may each call
    // this in turn.
    if (!thread_.joinable()) return;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
        discard_ = discardQueued;
    }
    chunksReady_.notify_one();
    thread_.join();
}

bool PipelinedSink::SetLateReplayGain(const ReplayGainValues& values) {
    Stop(false);
    return !failed_ && sink_->SetLateReplayGain(values);
}

bool PipelinedSink::Finish() {
    Stop(false);
    // The wrapped sink closes its file either way.
    const bool finished = sink_->Finish();
    return finished && !failed_;
}

}  // namespace sonalto
