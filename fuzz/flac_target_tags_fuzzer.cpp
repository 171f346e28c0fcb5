// Writes any bytes, as the comments an OGG or FLAC source carries (one entry a line; pictures
// as METADATA_BLOCK_PICTURE entries among them), into a FLAC target through its sink, as a
// conversion that keeps the source's tag does: the target must finish, and the check that reads
// it back must find exactly the comments and picture blocks the sink says it wrote.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>

#include "convert/pcm_sink.h"
#include "convert/verify_target.h"
#include "tags/vorbis_comment_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    VorbisComments comments;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            comments.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    if (!line.empty()) comments.push_back(line);

    const int descriptor = ::memfd_create("flac-target", 0);
    if (descriptor < 0) return 0;
    const int readBack = ::dup(descriptor);
    const std::string path = "/proc/self/fd/" + std::to_string(readBack);
    const AppSettings settings;  // the source's tags kept
    const SinkSource source{{2, 44100, 16}, FORMAT_OGG, "/music/a.ogg", comments};
    Reason failure;
    std::unique_ptr<PcmSink> sink = OpenSink(FORMAT_FLAC, settings, source, descriptor, failure);
    if (!sink) __builtin_trap();
    PlannedTarget planned{FORMAT_FLAC, sink->Format(), {}, sink->Written()};
    TallyingSink tallying(std::move(sink), planned.handed);
    std::array<int16_t, 64> left{};
    std::array<int16_t, 64> right{};
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<int16_t>(i * 97);
        right[i] = static_cast<int16_t>(-left[i]);
    }
    if (!tallying.Write(left.data(), right.data(), 64) || !tallying.Finish()) __builtin_trap();
    planned.written = tallying.Written();
    if (!VerifyTargetFile(path, planned).empty()) __builtin_trap();
    ::close(readBack);
    return 0;
}
