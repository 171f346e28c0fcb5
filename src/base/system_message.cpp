#include "base/system_message.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/reason.h"

namespace sonalto {

std::string SystemMessage(int code) {
    char buffer[256] = {};
    // The GNU strerror_r returns its text, which may or may not be the buffer.
    return ::strerror_r(code, buffer, sizeof buffer);
}

std::string OpenForReadingFailure(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return SystemMessage(errno);
    ::close(descriptor);
    return {};
}

std::string WriteFailureReason(int code) {
    return EnglishText(WriteFault(code));
}

}  // namespace sonalto
