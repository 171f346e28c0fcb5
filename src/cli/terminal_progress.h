#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace sonalto::cli {

// The progress of loading and converting, drawn on standard error as two redrawn lines with a
// bar each (the file being converted above, the position in the batch below) when standard
// error is a terminal; otherwise, or when quiet, it draws nothing. Either way `cancelled` reads
// the interrupt flag, so Ctrl+C stops the loader and the batch. During a batch the lower line
// also shows the time elapsed, the speed as a multiple of real time and an estimate of the time
// left; the lines are redrawn at most ten times a second. A terminal that cannot move the cursor
// (TERM unset, empty or "dumb") gets the lower line's text as a plain line of its own instead, at
// most once a second and without escape sequences.
class TerminalProgress final {
  public:
    explicit TerminalProgress(bool quiet);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Writes one line, ended by `end`, to standard output without tearing the progress lines
    // apart.
    void PrintResultLine(const std::string& line, char end = '\n');
    // Writes a notice to standard error above the progress lines (nothing when quiet).
    void PrintNotice(const std::string& line);

    // The two lines of a batch: the file in hand above, the position in the batch below, each with
    // its bar (positions within 0..range).
    void Show();
    void ShowLines(const std::string& fileText, int32_t filePosition, int32_t fileRange,
                   const std::string& batchText, int32_t batchPosition, int32_t batchRange);
    void Close();
    // The batch's length in seconds of audio, and what of it has been converted so far: the
    // speed and the time left are figured from them.
    void SetAudioTotal(double seconds);
    void AddAudioDone(double seconds);
    // Seconds of audio read of the files still converting (added or, when one ends, taken back).
    void AddAudioInHand(double seconds);
    // The width of a bar in character cells.
    int32_t BarCells() const;
    // True once an interrupt arrived.
    bool cancelled() const;

    // While files load: one line and its bar, drawn as the lower line.
    void SetText(const std::string& text);
    void SetBarRange(int count);
    void StepBar();

  private:
    struct Bar {
        int32_t low = 0;
        int32_t high = 0;
        int32_t position = 0;
    };

    using Clock = std::chrono::steady_clock;

    std::string Render() const;
    std::string TimingText() const;
    // Draws the lines unless they were drawn less than a tenth of a second ago (`force`: now).
    void Redraw(bool force = false);
    void Erase();
    void PrintPlainLine();

    bool quiet_;
    bool drawing_;              // standard error is a terminal and not quiet
    bool plain_;                // ... but one that cannot move the cursor
    bool plainLineDue_ = true;  // a new stage began: its first plain line comes at once
    bool shown_ = false;
    int linesOnScreen_ = 0;
    std::string onScreen_;
    std::string fileText_;
    std::string batchText_;
    Bar fileBar_;
    Bar batchBar_;
    Clock::time_point drawnAt_{};
    Clock::time_point batchStart_{};
    double audioTotal_ = 0;
    double audioDone_ = 0;
    double audioInHand_ = 0;
};

}  // namespace sonalto::cli
