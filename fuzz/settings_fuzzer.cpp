// Loads any bytes as the settings INI file; whatever loads must be a value the encoders take.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/app_settings.h"

namespace {

// QSettings keeps parsed files by name and re-reads one only when its size or modification
// time changed. Every input goes into the same file with a modification time of its own, so
// that each is parsed anew while the parsed file is kept once, not once per input (a cache that
// grew at every input made the fuzzer search each input for leaks).
const std::filesystem::path& StoreFile() {
    static const std::filesystem::path file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-fuzz-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern) / "store.ini";
    }();
    return file;
}

void MarkAsNew(const std::filesystem::path& file) {
    static auto stamp = std::filesystem::file_time_type::clock::now();
    stamp += std::chrono::seconds(1);
    std::filesystem::last_write_time(file, stamp);
}

void RequireCorrected(const sonalto::AppSettings& s) {
    for (const int32_t channels : {s.WAVChannelNum, s.OGGChannels}) {
        if (channels != 1 && channels != 2) __builtin_trap();
    }
    for (const int32_t level : {s.AmplifyMP3Coeff, s.AmplifyWAVCoeff, s.AmplifyOGGCoeff}) {
        if (level < 10 || level > 3000) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::filesystem::path& file = StoreFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    MarkAsNew(file);
    sonalto::AppSettings settings(file);
    settings.Load();
    RequireCorrected(settings);
    std::filesystem::remove(file);
    return 0;
}
