#pragma once

#include <cstdio>
#include <memory>

namespace sonalto {

// A C stdio stream that closes itself. A writer that must know whether its last bytes reached
// the disk closes it by hand (`std::fclose(file.release())`) and checks the result; everyone
// else lets it go out of scope.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace sonalto
