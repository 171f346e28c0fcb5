#pragma once

#include <cstdint>
#include <string>

namespace sonalto {

// The two-line, two-bar progress display of a batch, as the engine drives it. The window (or the
// command line, or a test) implements it; the engine sets every text and bar value itself and
// only reads `cancelled`. The upper line and bar follow the current file, the lower ones the
// position in the batch.
class IConvertProgress {
  public:
    virtual ~IConvertProgress() = default;

    // Shown once before the first file of a batch, closed once after the last one.
    virtual void Show() = 0;
    virtual void Close() = 0;

    virtual void SetFileText(const std::string& text) = 0;
    virtual void SetFileBarRange(int32_t low, int32_t high) = 0;
    virtual void SetFileBarPos(int32_t position) = 0;
    // Width of the file bar in pixels: the route moves the bar at most once per pixel.
    virtual int32_t FileBarWidth() const = 0;

    virtual void SetBatchText(const std::string& text) = 0;
    virtual void SetBatchBarRange(int32_t low, int32_t high) = 0;
    virtual void SetBatchBarStep(int32_t step) = 0;
    virtual void StepBatchBar() = 0;
    virtual void SetBatchBarPos(int32_t position) = 0;

    // Lets the display repaint and its Cancel button respond; called after every chunk.
    virtual void DispatchPendingMessages() = 0;
    // True once the user asked to stop; never returns to false during a batch.
    virtual bool cancelled() const = 0;
};

}  // namespace sonalto
