#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

struct mpg123_handle_struct;

namespace sonalto {

// One libmpg123 decoder handle reading MPEG audio from a byte range of an open file. Each
// handle has its own state, so any number may decode at once on any threads. It outputs 16-bit
// (or 32-bit float) samples at the stream's own rate and channel count (no conversion inside the
// library), trims the encoder delay and padding that a LAME/Xing/Info header states, and resyncs
// after damaged frames.
class Mpg123Stream {
  public:
    Mpg123Stream() = default;
    ~Mpg123Stream();
    // The handle reads through a pointer to this object's range.
    Mpg123Stream(const Mpg123Stream&) = delete;
    Mpg123Stream& operator=(const Mpg123Stream&) = delete;

    // Reads `file` from `start` up to `end` (its end of file when nothing); the file stays the
    // caller's. False, with the library's reason in `failure`, when no handle can be set up.
    // Without `gapless` nothing is trimmed: every frame counts whole.
    bool Open(std::FILE* file, int64_t start, std::optional<int64_t> end, std::string& failure,
              bool gapless = true, bool floatSamples = false);
    // Puts the file back where this handle last read, after something else read from it.
    void Resume();
    mpg123_handle_struct* handle() const { return handle_.get(); }
    // The range read, as offsets in the file.
    int64_t start() const { return range_.start; }
    int64_t end() const { return range_.end; }

  private:
    struct Range {
        std::FILE* file = nullptr;
        int64_t start = 0;
        int64_t end = 0;
        int64_t position = 0;  // relative to start
    };
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };

    static long ReadRange(void* range, void* buffer, std::size_t bytes);
    static int64_t SeekRange(void* range, int64_t offset, int whence);

    Range range_;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle_;
};

}  // namespace sonalto
