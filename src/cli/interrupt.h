#pragma once

#include "base/cancel_flag.h"

namespace sonalto::cli {

// Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal closed) only raise a flag that the loader and
// the batch read as their cancel request, so the file in hand stops at its next chunk and its
// partial target is removed instead of the process dying half-way through a write. SIGPIPE is
// ignored for the same reason: a reader that went away must not kill a conversion in progress.
void InstallInterruptHandlers();

// True once an interrupt arrived; it never goes back to false.
bool InterruptRequested();
// The same, as the cancel request a batch reads at every chunk.
const CancelFlag& InterruptFlag();

// The exit status a shell reports for the signal that arrived (130 for SIGINT, 129 for SIGHUP,
// 143 for SIGTERM).
int InterruptExitStatus();

}  // namespace sonalto::cli
