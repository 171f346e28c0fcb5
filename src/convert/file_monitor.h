#pragma once

#include <cstdint>

namespace sonalto {

// What a conversion reports while one file converts, and how it learns that the user asked to
// stop. Called on the thread that converts the file.
class FileMonitor {
  public:
    virtual ~FileMonitor() = default;
    // `samplesDone` samples per channel of the source have been read, of `totalSamples` the
    // source announced (0 when it did not say).
    virtual void Progress(uint64_t samplesDone, uint64_t totalSamples) = 0;
    // True once the user asked to stop; the conversion then ends at the next chunk.
    virtual bool cancelled() const = 0;
    // True when a core would idle while this file converts, so its encoding may run on a thread
    // of its own beside the decoding.
    virtual bool spareCore() const { return false; }
};

}  // namespace sonalto
