#include "codecs/lame_decode_lock.h"

namespace sonalto {

std::unique_lock<std::mutex> LockLameDecoding() {
    // Process-wide, as the library buffer it guards.
    static std::mutex decoding;
    return std::unique_lock<std::mutex>(decoding);
}

}  // namespace sonalto
