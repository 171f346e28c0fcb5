#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonalto::test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScopedFolder {
  public:
    ScopedFolder();
    ~ScopedFolder();
    ScopedFolder(const ScopedFolder&) = delete;
    ScopedFolder& operator=(const ScopedFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Each creates what it names, with the folders above it, and returns its path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::string MakeFolder(const std::string& relative) const;

  private:
    std::string path_;
};

// Both create the folders above the file and throw when it cannot be written, so a test never
// goes on with a file it does not have.
void WriteFile(const std::string& path, const std::string& bytes);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Empty when the file cannot be read.
std::string ReadFile(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);

// Every file below a folder, recursively, relative to it and sorted; folders are left out.
std::vector<std::string> ListFiles(const std::string& folder);

}  // namespace sonalto::test
