#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "settings/app_settings.h"

namespace sonalto::test {

// A folder under the system temporary folder, removed with everything in it.
class ScopedTempDir {
  public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The config folder every test of this program sees as XDG_CONFIG_HOME, so the user's
// real store is never touched.
const std::filesystem::path& TestConfigHome();

void WriteTextFile(const std::filesystem::path& file, const std::string& text);
std::string ReadTextFile(const std::filesystem::path& file);

// The raw "name=value" lines of the [Options] group of an INI file, read as plain text.
std::map<std::string, std::string> OptionsLines(const std::filesystem::path& file);

// Every stored field of the record as comparable text (LastOptionsPage is never stored).
std::vector<std::string> StoredState(const AppSettings& settings);

}  // namespace sonalto::test
