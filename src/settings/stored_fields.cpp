/*
 * Ties each stored name to the AppSettings member it fills and to the save group it belongs to, in
 * one constant table. Code that loads or saves can walk the table, or look up one row by name,
 * instead of naming each member itself. The number parser and the character counter below are
 * plain helpers that share no state with the table.
 */
#include "settings/stored_fields.h"

#include <array>
#include <charconv>

#include "settings/settings_keys.h"

namespace sonalto {
namespace {

namespace keys = settings_keys;
// Short names for the two save masks, which keep the rows below readable.
constexpr int kFolderGroup = AppSettings::kSaveFolder;
constexpr int kOptionsGroup = AppSettings::kSaveOptions;

// The type of each member pointer picks the alternative of the row's variant, so a row needs no
// separate type tag, and code that visits the variant learns from it how to read the value. The
// first row belongs to the folder group and all the others to the options group. Callers meet the
// values in this order, so moving a row changes the order of reading and writing.
const std::array kStoredFields{
    StoredField{keys::kFolder, &AppSettings::Folder, kFolderGroup},
    StoredField{keys::kDestOutputFolderOpt, &AppSettings::DestOutputFolderOpt, kOptionsGroup},
    StoredField{keys::kDestSpecifiedFolder, &AppSettings::DestSpecifiedFolder, kOptionsGroup},
    StoredField{keys::kCreateDirs, &AppSettings::CreateDirs, kOptionsGroup},
    StoredField{keys::kBrowseOutputFolder, &AppSettings::BrowseOutputFolder, kOptionsGroup},
    StoredField{keys::kTargetExistsOpt, &AppSettings::TargetExistsOpt, kOptionsGroup},
    StoredField{keys::kConvertAllPairs, &AppSettings::ConvertAllPairs, kOptionsGroup},
    StoredField{keys::kConvertJobs, &AppSettings::ConvertJobs, kOptionsGroup},
    StoredField{keys::kDownmixSurround, &AppSettings::DownmixSurround, kOptionsGroup},
    StoredField{keys::kReplayGainOpt, &AppSettings::ReplayGainOpt, kOptionsGroup},
    StoredField{keys::kReplayGainAlbum, &AppSettings::ReplayGainAlbum, kOptionsGroup},
    StoredField{keys::kNormalizeLoudness, &AppSettings::NormalizeLoudness, kOptionsGroup},
    StoredField{keys::kNormalizeLufs, &AppSettings::NormalizeLufs, kOptionsGroup},
    StoredField{keys::kTruePeakCeiling, &AppSettings::TruePeakCeiling, kOptionsGroup},
    StoredField{keys::kAutoDestMP3EncodingParam, &AppSettings::AutoDestMP3EncodingParam,
                kOptionsGroup},
    StoredField{keys::kMP3BitRate, &AppSettings::MP3BitRate, kOptionsGroup},
    StoredField{keys::kMP3SampleRate, &AppSettings::MP3SampleRate, kOptionsGroup},
    StoredField{keys::kMP3ChannelMode, &AppSettings::MP3ChannelMode, kOptionsGroup},
    StoredField{keys::kMP3VbrMode, &AppSettings::MP3VbrMode, kOptionsGroup},
    StoredField{keys::kMP3VbrQuality, &AppSettings::MP3VbrQuality, kOptionsGroup},
    StoredField{keys::kID3TagOpt, &AppSettings::ID3TagOpt, kOptionsGroup},
    StoredField{keys::kID3Tag, &AppSettings::ID3Tag, kOptionsGroup},
    StoredField{keys::kID3v2Version, &AppSettings::ID3v2Version, kOptionsGroup},
    StoredField{keys::kAmplifyMP3, &AppSettings::AmplifyMP3, kOptionsGroup},
    StoredField{keys::kAmplifyMP3Coeff, &AppSettings::AmplifyMP3Coeff, kOptionsGroup},
    StoredField{keys::kAutoDestWAVEncodingParam, &AppSettings::AutoDestWAVEncodingParam,
                kOptionsGroup},
    StoredField{keys::kWAVBitsPerSample, &AppSettings::WAVBitsPerSample, kOptionsGroup},
    StoredField{keys::kWAVSampleRate, &AppSettings::WAVSampleRate, kOptionsGroup},
    StoredField{keys::kWAVChannelNum, &AppSettings::WAVChannelNum, kOptionsGroup},
    StoredField{keys::kAmplifyWAV, &AppSettings::AmplifyWAV, kOptionsGroup},
    StoredField{keys::kAmplifyWAVCoeff, &AppSettings::AmplifyWAVCoeff, kOptionsGroup},
    StoredField{keys::kAutoDestOGGEncodingParam, &AppSettings::AutoDestOGGEncodingParam,
                kOptionsGroup},
    StoredField{keys::kOGGBitRate, &AppSettings::OGGBitRate, kOptionsGroup},
    StoredField{keys::kOGGSampleRate, &AppSettings::OGGSampleRate, kOptionsGroup},
    StoredField{keys::kOGGChannels, &AppSettings::OGGChannels, kOptionsGroup},
    StoredField{keys::kOGGQualityMode, &AppSettings::OGGQualityMode, kOptionsGroup},
    StoredField{keys::kOGGQuality, &AppSettings::OGGQuality, kOptionsGroup},
    StoredField{keys::kOGGID3TagOpt, &AppSettings::OGGID3TagOpt, kOptionsGroup},
    StoredField{keys::kOGGID3Tag, &AppSettings::OGGID3Tag, kOptionsGroup},
    StoredField{keys::kAmplifyOGG, &AppSettings::AmplifyOGG, kOptionsGroup},
    StoredField{keys::kAmplifyOGGCoeff, &AppSettings::AmplifyOGGCoeff, kOptionsGroup},
};

}  // namespace

// The span views the constant table, so it and pointers to its rows stay valid while the program
// runs.
std::span<const StoredField> StoredFields() {
    return kStoredFields;
}

// Goes through the table in order and returns a pointer into it, which the caller must not free.
// The match is exact, letter case included.
const StoredField* FindStoredField(std::string_view name) {
    for (const StoredField& field : kStoredFields) {
        // With a string_view on the left this compares characters, not pointers, so a name from
        // the command line or a file matches as well.
        if (name == field.name) return &field;
    }
    return nullptr;
}

// Takes digits with an optional leading minus: "-5" gives -5, while "+5", " 5" and "0x10" give
// nothing.
std::optional<int32_t> ParseInt32(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // Each test catches another kind of bad text. "2147483648" is one above the largest value and
    // sets the error, while "12abc" parses as 12 without one but stops at the "a", short of the
    // end.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::size_t Utf8CharCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts
        // once, at its first byte. For "é", stored as C3 A9, the first byte masks to C0 and is
        // counted, the second masks to 80 and is not: one character. The text is not validated,
        // and a letter followed by a combining accent counts as two.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace sonalto
