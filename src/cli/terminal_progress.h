#pragma once

#include <cstdint>
#include <string>

#include "convert/progress.h"
#include "filelist/add_progress.h"

namespace sonalto::cli {

// The progress of loading and converting, drawn on standard error as two redrawn lines with a
// bar each (the file being converted above, the position in the batch below) when standard
// error is a terminal; otherwise, or when quiet, it draws nothing. Either way `cancelled` reads
// the interrupt flag, so Ctrl+C stops the loader and the batch.
class TerminalProgress final : public IConvertProgress, public AddProgress {
  public:
    explicit TerminalProgress(bool quiet);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Writes one line to standard output without tearing the progress lines apart.
    void PrintResultLine(const std::string& line);
    // Writes a notice to standard error above the progress lines (nothing when quiet).
    void PrintNotice(const std::string& line);

    // IConvertProgress
    void Show() override;
    void Close() override;
    void SetFileText(const std::string& text) override;
    void SetFileBarRange(int32_t low, int32_t high) override;
    void SetFileBarPos(int32_t position) override;
    int32_t FileBarWidth() const override;
    void SetBatchText(const std::string& text) override;
    void SetBatchBarRange(int32_t low, int32_t high) override;
    void SetBatchBarStep(int32_t step) override;
    void StepBatchBar() override;
    void SetBatchBarPos(int32_t position) override;
    void DispatchPendingMessages() override;
    bool cancelled() const override;

    // AddProgress: the loader's one line goes into the lower line, its bar into the lower bar.
    void SetText(const std::string& text) override;
    void SetBarRange(int count) override;
    void StepBar() override;

  private:
    struct Bar {
        int32_t low = 0;
        int32_t high = 0;
        int32_t position = 0;
        int32_t step = 1;
    };

    std::string Render() const;
    void Redraw();
    void Erase();

    bool quiet_;
    bool drawing_;  // standard error is a terminal and not quiet
    bool shown_ = false;
    int linesOnScreen_ = 0;
    std::string onScreen_;
    std::string fileText_;
    std::string batchText_;
    Bar fileBar_;
    Bar batchBar_;
};

}  // namespace sonalto::cli
