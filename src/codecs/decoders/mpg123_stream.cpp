/*
 * Feeds libmpg123 from a window of a stdio file, so that the library sees the window as a whole
 * stream starting at offset 0. Open fixes the window, limits the output formats and installs
 * ReadRange and SeekRange, which the library then calls with a pointer to range_. Both callbacks
 * keep range_.position in step with the file, and Resume relies on it to restore the file
 * position.
 */
#include "codecs/decoders/mpg123_stream.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>

namespace sonalto {
namespace {

// libmpg123 1.27 and later need no process-wide set-up (mpg123_init does nothing there), which
// is what lets handles be created on any thread without a lock.
static_assert(MPG123_API_VERSION >= 46, "libmpg123 1.27 or later is needed");

// Without a handle only the result code can be put into words; with one, the handle's own last
// error is used.
bool Check(int result, mpg123_handle* handle, std::string& failure) {
    if (result == MPG123_OK) return true;
    failure = handle != nullptr ? mpg123_strerror(handle) : mpg123_plain_strerror(result);
    return false;
}

}  // namespace

void Mpg123Stream::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
}

// Members go in reverse order of declaration, so the handle is closed while the range it points to
// still exists.
Mpg123Stream::~Mpg123Stream() = default;

bool Mpg123Stream::Open(std::FILE* file, int64_t start, std::optional<int64_t> end,
                        std::string& failure, bool gapless, bool floatSamples) {
    // The old handle goes first, since it reads through range_, which is overwritten below.
    handle_.reset();
    if (file == nullptr) return false;
    int64_t stop = 0;
    if (end) {
        stop = *end;
    } else if (::fseeko(file, 0, SEEK_END) != 0 || (stop = ::ftello(file)) < 0) {
        failure = "cannot find the end of the file";
        return false;
    }
    // An end before the start becomes an empty range.
    range_ = Range{file, start, std::max(start, stop), 0};
    if (::fseeko(file, start, SEEK_SET) != 0) {
        failure = "cannot seek in the file";
        return false;
    }

    int error = MPG123_OK;
    handle_.reset(mpg123_new(nullptr, &error));
    if (!handle_) return Check(error, nullptr, failure);
    mpg123_handle* mh = handle_.get();
    // Quiet: broken frames reach the caller through results, not through stderr. No automatic
    // resampling: a change of format mid-stream is reported and handled by the caller.
    const long flags = MPG123_QUIET | MPG123_SKIP_ID3V2 | (gapless ? MPG123_GAPLESS : 0);
    // All formats are cleared first, so that the loop below leaves one encoding at each rate and
    // the library has no other to pick.
    if (!Check(mpg123_param(mh, MPG123_FLAGS, flags, 0.0), mh, failure) ||
        !Check(mpg123_format_none(mh), mh, failure)) {
        return false;
    }
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    const int encoding = floatSamples ? MPG123_ENC_FLOAT_32 : MPG123_ENC_SIGNED_16;
    for (std::size_t i = 0; i < rateCount; ++i) {
        if (!Check(mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, encoding), mh,
                   failure)) {
            return false;
        }
    }
    // The callbacks must be in place before the open, which may already read through them. With no
    // cleanup callback, closing the handle leaves the file open.
    return Check(mpg123_replace_reader_handle(mh, ReadRange, SeekRange, nullptr), mh, failure) &&
           Check(mpg123_open_handle(mh, &range_), mh, failure);
}

void Mpg123Stream::Resume() {
    std::clearerr(range_.file);
    ::fseeko(range_.file, range_.start + range_.position, SEEK_SET);
}

long Mpg123Stream::ReadRange(void* opaque, void* buffer, std::size_t bytes) {
    auto& range = *static_cast<Range*>(opaque);
    const int64_t left = range.end - range.start - range.position;
    // After a seek past the end `left` is negative; the clamp turns that into 0, which the library
    // takes as end of stream.
    const auto wanted = static_cast<std::size_t>(std::clamp<int64_t>(left, 0, int64_t(bytes)));
    if (wanted == 0) return 0;
    const std::size_t got = std::fread(buffer, 1, wanted, range.file);
    // An error after some bytes still delivers those bytes.
    if (got == 0 && std::ferror(range.file)) {
        errno = EIO;
        return -1;
    }
    range.position += static_cast<int64_t>(got);
    return static_cast<long>(got);
}

// Offsets are relative to the range: with start 1000 and end 5000, -128 from SEEK_END gives target
// 3872, byte 4872 of the file.
int64_t Mpg123Stream::SeekRange(void* opaque, int64_t offset, int whence) {
    auto& range = *static_cast<Range*>(opaque);
    int64_t target = offset;
    if (whence == SEEK_CUR) target += range.position;
    if (whence == SEEK_END) target += range.end - range.start;
    if (target < 0 || ::fseeko(range.file, range.start + target, SEEK_SET) != 0) {
        errno = EINVAL;
        return -1;
    }
    // A successful seek need not clear an old error flag, which ReadRange would take for a new
    // failure.
    std::clearerr(range.file);
    range.position = target;
    return target;
}

}  // namespace sonalto
