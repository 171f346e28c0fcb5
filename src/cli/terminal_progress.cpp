#include "cli/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/interrupt.h"

namespace sonalto::cli {
namespace {

constexpr int32_t kBarCells = 30;
constexpr char kEraseLine[] = "\r\033[K";
constexpr char kCursorUp[] = "\033[A";
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// A terminal that cannot move the cursor gets a new line instead of a redraw, so less often.
constexpr auto kPlainInterval = std::chrono::seconds(1);

// Rounds to whole seconds and shows hours, minutes and seconds: 3725.4 gives 1:02:05. Negative
// times show as 0:00:00.
std::string ClockText(double seconds) {
    const long long whole = std::llround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return text;
}

// TERM says nothing of cursor movement when it is unset, empty or "dumb" (Emacs' shell, some
// editors' and CI systems' consoles).
bool TerminalMovesCursor() {
    const char* term = std::getenv("TERM");
    return term && *term && std::string_view(term) != "dumb";
}

int TerminalColumns() {
    winsize size{};
    // The call fails when standard error is no terminal, and a terminal may report zero columns;
    // both fall back to 80.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Position 50 in 0 to 200 fills 50 * 30 / 200 = 7 of the 30 cells. The span is at least 1, so an
// empty range does not divide by zero, and 64-bit arithmetic keeps the product from overflowing.
std::string BarText(int32_t low, int32_t high, int32_t position) {
    const int64_t span = std::max<int64_t>(int64_t{high} - low, 1);
    const int64_t done = std::clamp<int64_t>(int64_t{position} - low, 0, span);
    const auto filled = static_cast<int>(done * kBarCells / span);
    return "[" + std::string(filled, '#') + std::string(kBarCells - filled, '-') + "] ";
}

// Cuts a line to the terminal's width, so that it never wraps and the redraw stays in place;
// counts UTF-8 characters and never splits one.
std::string FitToWidth(const std::string& line, int columns) {
    int characters = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the first byte of each is
        // counted.
        if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) continue;
        // Keeps at most columns - 1 characters, 79 of 80, leaving the last column free so the
        // cursor does not wrap.
        if (++characters >= columns) return line.substr(0, at);
    }
    return line;
}

}  // namespace

TerminalProgress::TerminalProgress(bool quiet)
    : quiet_(quiet),
      drawing_(!quiet && ::isatty(STDERR_FILENO) == 1),
      plain_(drawing_ && !TerminalMovesCursor()) {}

TerminalProgress::~TerminalProgress() {
    Erase();
}

void TerminalProgress::PrintResultLine(const std::string& line, char end) {
    // Erase flushes standard error, so the old lines are gone before the result is written to the
    // other stream.
    Erase();
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc(end, stdout);
    // Scripts reading a pipe see each file's outcome as soon as it is known.
    std::fflush(stdout);
    Redraw(true);
}

void TerminalProgress::PrintNotice(const std::string& line) {
    if (quiet_) return;
    Erase();
    std::fprintf(stderr, "sonaltix-cli: %s\n", line.c_str());
    Redraw(true);
}

std::string TerminalProgress::Render() const {
    const int columns = TerminalColumns();
    std::string lines;
    if (!fileText_.empty()) {
        lines += FitToWidth(BarText(fileBar_.low, fileBar_.high, fileBar_.position) + fileText_,
                            columns);
        lines += '\n';
    }
    // No newline follows the lower line: the cursor stays on it, which is where Erase starts.
    lines += FitToWidth(
        BarText(batchBar_.low, batchBar_.high, batchBar_.position) + batchText_ + TimingText(),
        columns);
    return lines;
}

std::string TerminalProgress::TimingText() const {
    // Without a total, as while files load, the line carries no times.
    if (audioTotal_ <= 0) return {};
    const double elapsed = std::chrono::duration<double>(Clock::now() - batchStart_).count();
    std::string text = "  " + ClockText(elapsed);
    const double done = audioDone_ + audioInHand_;
    if (done > 0 && elapsed > 0) {
        // With 120 of 600 seconds done after 10, the speed is 12.0x and the remaining 480 seconds
        // take 40 more. Audio in hand counts, so the figures move within a long file as well.
        const double speed = done / elapsed;
        char figures[64];
        std::snprintf(figures, sizeof figures, ", %.1fx, ", speed);
        text += figures + ClockText((audioTotal_ - done) / speed) + " left";
    }
    return text;
}

void TerminalProgress::Redraw(bool force) {
    if (!drawing_ || !shown_) return;
    if (plain_) {
        PrintPlainLine();
        return;
    }
    const Clock::time_point now = Clock::now();
    if (!force && linesOnScreen_ > 0 && now - drawnAt_ < kRedrawInterval) return;
    drawnAt_ = now;
    // Between the loader and the batch there is nothing to say yet.
    if (fileText_.empty() && batchText_.empty()) return;
    const std::string lines = Render();
    if (lines == onScreen_ && linesOnScreen_ > 0) return;
    Erase();
    std::fputs(lines.c_str(), stderr);
    std::fflush(stderr);
    onScreen_ = lines;
    linesOnScreen_ = static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
}

// One line of text, no escape sequence, no carriage return: the batch's percentage, what it does
// and its timing. The first line of the loading and of the batch comes at once, the others when
// they changed, at most once a second.
void TerminalProgress::PrintPlainLine() {
    const Clock::time_point now = Clock::now();
    if (batchText_.empty()) return;
    if (!plainLineDue_ && now - drawnAt_ < kPlainInterval) return;
    plainLineDue_ = false;
    const int64_t span = std::max<int64_t>(int64_t{batchBar_.high} - batchBar_.low, 1);
    const int64_t done = std::clamp<int64_t>(int64_t{batchBar_.position} - batchBar_.low, 0, span);
    char percent[16];
    std::snprintf(percent, sizeof percent, "[%3d%%] ", static_cast<int>(done * 100 / span));
    const std::string line = percent + batchText_ + TimingText();
    if (line == onScreen_) return;
    drawnAt_ = now;
    onScreen_ = line;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void TerminalProgress::Erase() {
    if (linesOnScreen_ == 0) return;
    std::string erase = kEraseLine;
    // Clears the current line, then moves up and clears each line above it, ending where the first
    // line began.
    for (int line = 1; line < linesOnScreen_; ++line) {
        erase += kCursorUp;
        erase += kEraseLine;
    }
    std::fputs(erase.c_str(), stderr);
    std::fflush(stderr);
    linesOnScreen_ = 0;
    onScreen_.clear();
}

void TerminalProgress::Show() {
    shown_ = true;
    plainLineDue_ = true;
    Redraw(true);
}

// Starts the batch clock and zeroes the counts, so it has to come before the batch's first
// AddAudioDone or AddAudioInHand.
void TerminalProgress::SetAudioTotal(double seconds) {
    audioTotal_ = seconds;
    audioDone_ = 0;
    audioInHand_ = 0;
    batchStart_ = Clock::now();
}

void TerminalProgress::AddAudioDone(double seconds) {
    audioDone_ += seconds;
}

void TerminalProgress::AddAudioInHand(double seconds) {
    // Amounts taken back may exceed the sum by a rounding error, so it is held at zero.
    audioInHand_ = std::max(0.0, audioInHand_ + seconds);
}

void TerminalProgress::ShowLines(const std::string& fileText, int32_t filePosition,
                                 int32_t fileRange, const std::string& batchText,
                                 int32_t batchPosition, int32_t batchRange) {
    fileText_ = fileText;
    fileBar_ = Bar{0, fileRange, filePosition};
    batchText_ = batchText;
    batchBar_ = Bar{0, batchRange, batchPosition};
    Redraw();
}

void TerminalProgress::Close() {
    Erase();
    shown_ = false;
    // A zero total keeps the batch's times off later loading lines.
    audioTotal_ = 0;
    fileText_.clear();
    batchText_.clear();
}

int32_t TerminalProgress::BarCells() const {
    return kBarCells;
}

bool TerminalProgress::cancelled() const {
    return InterruptRequested();
}

void TerminalProgress::SetText(const std::string& text) {
    shown_ = true;
    // With no file text Render draws the lower line alone.
    fileText_.clear();
    batchText_ = text;
    Redraw();
}

void TerminalProgress::SetBarRange(int count) {
    batchBar_ = Bar{0, count, 0};
    plainLineDue_ = true;
    Redraw();
}

void TerminalProgress::StepBar() {
    batchBar_.position = std::min(batchBar_.position + 1, batchBar_.high);
    Redraw();
}

}  // namespace sonalto::cli
