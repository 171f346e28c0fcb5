// Loads any bytes as the settings INI file; whatever loads must be a value the encoders take.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/app_settings.h"

namespace {

// QSettings keeps parsed files by name and re-reads one only when its size or time changed, so
// every input gets a file name of its own.
std::filesystem::path NextStoreFile() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-fuzz-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    static unsigned long counter = 0;
    return folder / ("store-" + std::to_string(counter++) + ".ini");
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
    const std::filesystem::path file = NextStoreFile();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    sonalto::AppSettings settings(file);
    settings.Load();
    RequireCorrected(settings);
    std::filesystem::remove(file);
    return 0;
}
