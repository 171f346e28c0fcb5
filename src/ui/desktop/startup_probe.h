#pragma once

class QWidget;

namespace sonalto::ui {

// For the start-up benchmark: when SONALTO_STARTUP_PROBE is set, the first time `window` is on
// screen prints "exposed-at-ns N" (the monotonic clock) to standard error, and with the value
// "quit" ends the program there. Without the variable, nothing. Call once the window is shown.
void WatchFirstExpose(QWidget& window);

}  // namespace sonalto::ui
