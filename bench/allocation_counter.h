#pragma once

#include <cstdint>

namespace sonalto::bench {

// Calls of malloc, calloc and realloc in the whole process (the codec libraries included)
// since the program started.
uint64_t AllocationCount();

}  // namespace sonalto::bench
