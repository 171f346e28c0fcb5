#pragma once

#include <string>

namespace sonalto {

// What the file loader needs from the one-bar progress display that the window (a dialog) and the
// command line (a status line) provide: a text line, a bar, a message pump and a cancel flag.
class AddProgress {
  public:
    virtual ~AddProgress() = default;

    virtual void SetText(const std::string& text) = 0;
    // Range 0..count, position 0, step 1.
    virtual void SetBarRange(int count) = 0;
    virtual void StepBar() = 0;
    // Keeps the display alive between files; the window processes its pending events here.
    virtual void DispatchPendingMessages() = 0;
    // True once the user asked to stop; it never returns to false during one run.
    virtual bool cancelled() const = 0;
};

}  // namespace sonalto
