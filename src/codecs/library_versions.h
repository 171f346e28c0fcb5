#pragma once

#include <string>
#include <vector>

namespace sonalto {

// A codec library and its version: the one loaded at run time where the library can say, or
// else the one the program was built with (`builtWith`).
struct LibraryVersion {
    std::string name;
    std::string version;
    bool builtWith = false;
};

// Every codec and tag library the conversions call, in a fixed order.
std::vector<LibraryVersion> CodecLibraryVersions();

}  // namespace sonalto
