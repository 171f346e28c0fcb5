// Parses any bytes as a shell link (".lnk"); the texts that come out must be valid UTF-8.
#include <cstdint>
#include <span>

#include "filelist/shell_link.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace sonalto;
    const auto targets = ParseShellLink(std::span(data, size));
    if (!targets) return 0;
    fuzz::RequireValidUtf8(targets->localPath);
    fuzz::RequireValidUtf8(targets->relativePath);
    return 0;
}
