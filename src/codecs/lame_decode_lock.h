#pragma once

#include <mutex>

namespace sonalto {

// LAME's hip decoding calls decode each frame into one static buffer of the library and copy it
// from there to the caller, whichever decoder they are given: two threads decoding at once mix
// their samples. Every such call runs while holding this lock; it is held for one call only,
// so decoders on several threads take turns frame by frame.
std::unique_lock<std::mutex> LockLameDecoding();

}  // namespace sonalto
