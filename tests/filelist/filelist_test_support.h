#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "filelist/file_entry.h"
#include "filelist/list_paths.h"

namespace sonalto::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sonalto-list-XXXXXX");
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Creates the file (and its folders) with the given content; returns its path.
    std::string Write(const std::string& relative, const std::string& content = "ok") const {
        const std::string full = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }
    std::string WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        return Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    std::string MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(*this / relative);
        return *this / relative;
    }

  private:
    std::string path_;
};

// Stands in for the decoders: a supported file whose content starts with "ok" is a one-second
// 44100 Hz stereo file of its extension's format; anything else cannot be read.
inline std::optional<FileEntry> FakeProbe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(2, '\0');
    if (!in.read(head.data(), 2) || head != "ok") return std::nullopt;
    FileEntry entry;
    entry.sourcePath = path;
    switch (KindOfPath(path)) {
        case PathKind::Ogg:
            entry.format = FORMAT_OGG;
            break;
        case PathKind::Mp3:
            entry.format = FORMAT_MP3;
            break;
        case PathKind::Wav:
            entry.format = FORMAT_WAV;
            break;
        default:
            return std::nullopt;
    }
    entry.sampleRate = 44100;
    entry.totalSamples = 44100;
    entry.channels = 2;
    entry.bitRate = 128;
    return entry;
}

}  // namespace sonalto::test
