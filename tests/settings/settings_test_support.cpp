/*
 * Gives settings tests a private config folder and plain forms of the settings to compare. Linking
 * this code in registers a GoogleTest environment during static initialisation; its SetUp creates
 * the folder and sets the variables, and its TearDown removes the folder. OptionsLines reads what
 * was written to disk, while StoredState flattens a record in memory, and neither depends on the
 * environment.
 */
#include "settings/settings_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <sstream>

namespace sonalto::test {

namespace {

// Points XDG_CONFIG_HOME and HOME at a temporary folder before any test runs, that is before
// QSettings first looks the config folder up (it remembers it for the process).
class IsolatedConfigHome : public testing::Environment {
  public:
    void SetUp() override {
        home_ = std::make_unique<ScopedFolder>();
        configHome_ = *home_ / ".config";
        setenv("HOME", home_->path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
    }
    void TearDown() override { home_.reset(); }

    std::filesystem::path configHome_;

  private:
    // Held by pointer because constructing a ScopedFolder creates it on disk, which this way waits
    // for SetUp; resetting the pointer deletes it.
    std::unique_ptr<ScopedFolder> home_;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. The cast is needed
// because the call returns the base type.
IsolatedConfigHome* const gConfigHome =
    static_cast<IsolatedConfigHome*>(testing::AddGlobalTestEnvironment(new IsolatedConfigHome));

}  // namespace

// Empty until SetUp has run, so call it from test bodies, not from static initialisers.
const std::filesystem::path& TestConfigHome() {
    return gConfigHome->configHome_;
}

// An unreadable file gives an empty map, since ReadFile then returns no text.
std::map<std::string, std::string> OptionsLines(const std::filesystem::path& file) {
    std::map<std::string, std::string> lines;
    std::istringstream text(ReadFile(file));
    std::string line;
    bool inOptions = false;
    while (std::getline(text, line)) {
        if (!line.empty() && line.front() == '[') {
            inOptions = line == "[Options]";
            continue;
        }
        const auto equals = line.find('=');
        if (inOptions && equals != std::string::npos) {
            // Splits at the first '=', so "Folder=/a=b" gives "Folder" and "/a=b"; a name that
            // occurs twice keeps its last value.
            lines[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return lines;
}

// Comparisons see a field only if it is listed here, so a new stored field needs an entry. Tags
// become raw byte strings, which may contain zero bytes.
std::vector<std::string> StoredState(const AppSettings& s) {
    const auto tag = [](const TagInfo& t) {
        const TagInfoBytes bytes = TagInfoToBytes(t);
        return std::string(bytes.begin(), bytes.end());
    };
    return {s.Folder,
            std::to_string(s.DestOutputFolderOpt),
            s.DestSpecifiedFolder,
            std::to_string(s.CreateDirs),
            std::to_string(s.BrowseOutputFolder),
            std::to_string(s.TargetExistsOpt),
            std::to_string(s.ConvertAllPairs),
            std::to_string(s.ConvertJobs),
            std::to_string(s.DownmixSurround),
            std::to_string(s.ReplayGainOpt),
            std::to_string(s.ReplayGainAlbum),
            std::to_string(s.NormalizeLoudness),
            std::to_string(s.NormalizeLufs),
            std::to_string(s.TruePeakCeiling),
            std::to_string(s.AutoDestMP3EncodingParam),
            std::to_string(s.MP3BitRate),
            std::to_string(s.MP3SampleRate),
            std::to_string(s.MP3ChannelMode),
            std::to_string(s.MP3VbrMode),
            std::to_string(s.MP3VbrQuality),
            std::to_string(s.ID3TagOpt),
            tag(s.ID3Tag),
            std::to_string(s.AmplifyMP3),
            std::to_string(s.AmplifyMP3Coeff),
            std::to_string(s.AutoDestWAVEncodingParam),
            std::to_string(s.WAVSampleRate),
            std::to_string(s.WAVChannelNum),
            std::to_string(s.WAVBitsPerSample),
            std::to_string(s.AmplifyWAV),
            std::to_string(s.AmplifyWAVCoeff),
            std::to_string(s.AutoDestOGGEncodingParam),
            std::to_string(s.OGGBitRate),
            std::to_string(s.OGGSampleRate),
            std::to_string(s.OGGChannels),
            std::to_string(s.OGGQualityMode),
            std::to_string(s.OGGQuality),
            std::to_string(s.OGGID3TagOpt),
            tag(s.OGGID3Tag),
            std::to_string(s.AmplifyOGG),
            std::to_string(s.AmplifyOGGCoeff)};
}

}  // namespace sonalto::test
