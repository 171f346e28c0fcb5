#pragma once

#include <atomic>

namespace sonalto {

// A request to stop a batch, set from any thread (or from a signal handler: the store is
// lock-free) and read by the conversion at every chunk. Once set it stays set.
class CancelFlag {
  public:
    void Request() { requested_.store(true, std::memory_order_relaxed); }
    bool requested() const { return requested_.load(std::memory_order_relaxed); }

  private:
    std::atomic<bool> requested_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace sonalto
