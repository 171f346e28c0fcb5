#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace sonalto::cli {
namespace {

// Written from the signal handler: lock-free atomics are async-signal-safe.
std::atomic<int> receivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Raised with receivedSignal; a lock-free store too.
CancelFlag interruptFlag;

void OnInterrupt(int signal) {
    int none = 0;
    // The first signal decides the exit status; repeated presses change nothing.
    receivedSignal.compare_exchange_strong(none, signal);
    interruptFlag.Request();
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallInterruptHandlers() {
    Handle(SIGINT, OnInterrupt);
    Handle(SIGTERM, OnInterrupt);
    // A closed terminal ends the run the same way, so no temporary file is left behind.
    Handle(SIGHUP, OnInterrupt);
    Handle(SIGPIPE, SIG_IGN);
}

bool InterruptRequested() {
    return receivedSignal.load() != 0;
}

const CancelFlag& InterruptFlag() {
    return interruptFlag;
}

int InterruptExitStatus() {
    const int signal = receivedSignal.load();
    return 128 + (signal != 0 ? signal : SIGINT);
}

}  // namespace sonalto::cli
