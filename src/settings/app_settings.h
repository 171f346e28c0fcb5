#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "settings/option_codes.h"
#include "tags/tag_info.h"
#include "tags/tag_option.h"

namespace sonalto {

// The level change of a target format, in percent of the source's level (100: unchanged).
inline constexpr int32_t kMinLevelPercent = 10;
inline constexpr int32_t kMaxLevelPercent = 3000;

// Every persistent option. Field names are the stored value names.
struct AppSettings {
    // Save groups, combinable: the add-folder command saves Folder alone, the options sheet
    // everything else.
    static constexpr int kSaveFolder = 4;
    static constexpr int kSaveOptions = 8;

    // Every field at its default, kept in the per-user store
    // (~/.config/Quillmere/Tonedeck.conf, group "Options").
    AppSettings();
    // Every field at its default, kept in the INI file `storeFile` (same group and names).
    explicit AppSettings(std::filesystem::path storeFile);

    // Reads every stored value present and well-formed into its field, then corrects the
    // values the encoders cannot take. A missing, mistyped or out-of-range value leaves its
    // field as it was; an unreadable or corrupt store leaves every field as it was.
    void Load();
    // Writes the groups in `mask` through an atomic replace of the store. Returns false for a
    // mask of 0 (nothing written) and when the store cannot be written.
    bool Save(int mask) const;
    // True until the first call has marked the store as run; then false. Also true, with
    // nothing written, when the store cannot be opened.
    bool CheckFirstRun() const;

    // The store file this record loads from and saves to.
    std::filesystem::path StoreFile() const;
    // The per-user store file.
    static std::filesystem::path UserStoreFile();
    // False when the store file exists but is not a regular file (a FIFO, a device): such a
    // store is never read nor written, as reading it could block for ever.
    bool StoreFileUsable() const;

    // The defaults are in the setting table (setting_table.cpp); both constructors apply them.

    // Output
    std::string Folder;
    int32_t DestOutputFolderOpt{};  // an OutputFolderOption
    std::string DestSpecifiedFolder;
    int32_t CreateDirs{};
    // A pattern of tag and file fields that names each target and the folders above it, under
    // the target's folder (see tags/name_pattern.h); empty keeps the source's name and CreateDirs.
    std::string NamePattern;
    // Names made from the pattern also suit FAT, exFAT and NTFS.
    int32_t PortableNames{};
    // With an output folder: the files of CompanionNames (cover pictures, ...) of each source
    // folder are copied once into each folder its targets went to.
    int32_t CopyCompanions{};
    std::string CompanionNames;
    int32_t BrowseOutputFolder{};
    int32_t TargetExistsOpt{};  // a TargetExistsOption
    int32_t ConvertAllPairs{};  // also convert WAV<->MP3, WAV->WAV and MP3->MP3
    int32_t ConvertJobs{};      // files converted at once; 0: one per processor core
    static constexpr int32_t kMaxConvertJobs = 64;
    // A source of more than two channels: 0 delivers its front left and right, 1 mixes every
    // channel down to stereo.
    int32_t DownmixSurround{};
    // Samples reduced from a wider source to 16 or 8 bits: 1 adds TPDF dither before the
    // rounding, 0 rounds plainly.
    int32_t Dither{};
    // 1: OGG Vorbis, Opus and MP3 sources are decoded to float samples, which a WAV target in Auto
    // mode keeps as a float WAV; 0: to 16 bits.
    int32_t LossyAsFloat{};
    int32_t VerifyTargets{};  // a VerifyTargetsOption
    // Loudness: the ReplayGain fields of OGG, MP3 and FLAC targets (a ReplayGainOption); with
    // ReplayGainAlbum, album gains too, an album being the files of one folder. With
    // NormalizeLoudness each file (or album) is brought to NormalizeLufs, its true peak kept
    // under TruePeakCeiling (tenths of a dBTP).
    int32_t ReplayGainOpt{};
    int32_t ReplayGainAlbum{};
    int32_t NormalizeLoudness{};
    int32_t NormalizeLufs{};
    static constexpr int32_t kMinNormalizeLufs = -40;
    static constexpr int32_t kMaxNormalizeLufs = -5;
    int32_t TruePeakCeiling{};
    static constexpr int32_t kMinTruePeakCeiling = -90;

    // MP3 target
    int32_t AutoDestMP3EncodingParam{};
    int32_t MP3BitRate{};  // kbit/s
    int32_t MP3SampleRate{};
    int32_t MP3ChannelMode{};  // an Mp3ChannelMode
    // With Auto off: 1 encodes VBR at MP3VbrQuality (0 best to 9) instead of MP3BitRate.
    int32_t MP3VbrMode{};
    int32_t MP3VbrQuality{};
    int32_t ID3TagOpt{};  // a TagOption
    TagInfo ID3Tag;
    // The version of the ID3v2 tag at the start of an MP3 target: 4, or 3 for players that read
    // only version 2.3.
    int32_t ID3v2Version{};
    int32_t AmplifyMP3{};
    int32_t AmplifyMP3Coeff{};

    // WAV target
    int32_t AutoDestWAVEncodingParam{};
    int32_t WAVSampleRate{};
    int32_t WAVChannelNum{};
    int32_t WAVBitsPerSample{};
    int32_t AmplifyWAV{};
    int32_t AmplifyWAVCoeff{};

    // OGG target
    int32_t AutoDestOGGEncodingParam{};
    int32_t OGGBitRate{};  // bit/s
    int32_t OGGSampleRate{};
    int32_t OGGChannels{};
    // With Auto off: 1 encodes at OGGQuality (-1 to 10, whole steps) instead of OGGBitRate.
    int32_t OGGQualityMode{};
    int32_t OGGQuality{};
    int32_t OGGID3TagOpt{};  // a TagOption
    TagInfo OGGID3Tag;
    int32_t AmplifyOGG{};
    int32_t AmplifyOGGCoeff{};

    // FLAC target
    int32_t AutoDestFLACEncodingParam{};
    int32_t FLACCompression{};    // libFLAC's level, 0 (fastest) to 8 (smallest)
    int32_t FLACBitsPerSample{};  // 16 or 24, with Auto off
    int32_t FLACSampleRate{};
    int32_t FLACChannels{};
    int32_t FLACTagOpt{};  // a TagOption
    TagInfo FLACTag;
    int32_t AmplifyFLAC{};
    int32_t AmplifyFLACCoeff{};
    // Opus target: always 48 kHz. With Auto on, the source's channels at 64 kbit/s each.
    int32_t AutoDestOpusEncodingParam{};
    int32_t OpusBitRate{};  // kbit/s for the whole stream
    static constexpr int32_t kMinOpusBitRate = 6;
    static constexpr int32_t kMaxOpusBitRate = 256;
    int32_t OpusChannels{};
    int32_t OpusRateControl{};  // an OpusRateControlOption
    int32_t OpusComplexity{};   // 0 (fastest) to 10 (best)
    static constexpr int32_t kMaxOpusComplexity = 10;
    int32_t OpusApplication{};  // an OpusApplicationOption
    int32_t OpusTagOpt{};       // a TagOption
    TagInfo OpusTag;
    int32_t AmplifyOpus{};
    int32_t AmplifyOpusCoeff{};

    // Never stored: the options page shown last, for this run of the program.
    int32_t LastOptionsPage = 0;

  private:
    std::filesystem::path storeFile_;  // empty: the per-user store
};

// The corrections Load applies: a channel mode, level or channel count outside what the
// encoders take is replaced by the usual value.
void CorrectStoredValues(AppSettings& settings);

}  // namespace sonalto
