/*
 * Holds the one constant table that describes the stored settings: name, group, AppSettings field,
 * default, accepted values and help text. Small constexpr helpers build the rows, one helper per
 * kind, and fill the columns a kind does not use with neutral values. The value lists, label lists
 * and tag parts come first because rows keep only spans over them. Callers walk the table through
 * SettingTable or look up one row by exact name, then reach the field through the row's member
 * pointer. The functions at the end parse and measure text and keep no state.
 */
#include "settings/setting_table.h"

#include <charconv>
#include <climits>

#include "base/path_text.h"
#include "settings/encoding_choices.h"
#include "settings/settings_keys.h"
#include "tags/genres.h"
#include "tags/tag_option.h"

namespace sonalto {
namespace {

namespace keys = settings_keys;
using A = AppSettings;
// The group is a column of each row. Only the Folder setting is in this group; every other row is
// in kOptionsGroup, which most helpers fill in themselves.
constexpr int kFolderGroup = AppSettings::kSaveFolder;
constexpr int kOptionsGroup = AppSettings::kSaveOptions;

// The OGG page lists kbit/s; the store keeps bit/s.
constexpr auto kOggStoredBitRates = [] {
    // Sized from kOggBitRates, so a rate added to the page's list reaches the stored list without
    // an edit here.
    std::array<int32_t, std::size(kOggBitRates)> rates{};
    // A page entry of 128 becomes 128000, the unit in which the OGGBitRate row also gives its
    // default.
    for (std::size_t i = 0; i < rates.size(); ++i) rates[i] = kOggBitRates[i] * 1000;
    return rates;
}();

// Every ID3 genre number, then "none".
constexpr auto kGenreNumbers = [] {
    // One slot more than there are genres, for the "none" value that ends the list.
    std::array<int32_t, kGenreCount + 1> genres{};
    // Each number sits at its own index, so genre 17 is entry 17.
    for (int32_t genre = 0; genre < kGenreCount; ++genre) genres[genre] = genre;
    // The tag's help text gives "none" as 255. Listing it as a choice accepts it without also
    // accepting the numbers between the last genre and 255.
    genres[kGenreCount] = kNoGenre;
    return genres;
}();

// Each choice list and the name list after it are paired by index: the second name belongs to the
// second value. Adding or moving a value means doing the same to its names, or the labels shift
// onto the wrong values.
constexpr int32_t kOutputChoices[] = {OUTPUT_BESIDE_SOURCE, OUTPUT_SPECIFIED_FOLDER};
constexpr const char* kOutputNames[] = {"beside the source", "DestSpecifiedFolder"};
constexpr int32_t kTargetExistsChoices[] = {TARGET_EXISTS_RENAME, TARGET_EXISTS_OVERWRITE,
                                            TARGET_EXISTS_SKIP};
constexpr const char* kTargetExistsNames[] = {"rename", "overwrite", "skip"};
constexpr int32_t kMp3ChannelChoices[] = {MP3_STEREO, MP3_JOINT_STEREO, MP3_MONO};
constexpr const char* kMp3ChannelNames[] = {"stereo", "joint stereo", "mono"};
constexpr int32_t kTagChoices[] = {TAG_FIXED, TAG_FROM_SOURCE, TAG_NONE};
constexpr const char* kTagNames[] = {"the fixed tag", "the source's tags", "none"};
// The stored number is the minor version alone, so 4 stands for ID3v2.4.
constexpr int32_t kId3v2Versions[] = {3, 4};
constexpr const char* kId3v2Names[] = {"2.3", "2.4"};
// Has no name list, since the number is itself the channel count. The WAV, OGG, FLAC and Opus
// channel rows share it.
constexpr int32_t kChannelCounts[] = {1, 2};
// Pairs by index with kWavSampleWidths from encoding_choices.h, so these five names must follow
// that list's order. Float has a name of its own because it is stored as -32 and would otherwise
// be hard to tell from 32-bit integer samples.
constexpr const char* kWavWidthNames[] = {"8-bit", "16-bit", "24-bit", "32-bit", "32-bit float"};
constexpr int32_t kVerifyChoices[] = {VERIFY_NONE, VERIFY_LOSSLESS, VERIFY_ALL};
constexpr const char* kVerifyNames[] = {"none", "lossless targets", "every target"};
constexpr int32_t kOpusRateControls[] = {OPUS_VBR, OPUS_CONSTRAINED_VBR, OPUS_CBR};
constexpr const char* kOpusRateControlNames[] = {"vbr", "constrained vbr", "cbr"};
constexpr int32_t kOpusApplications[] = {OPUS_AUDIO, OPUS_VOICE};
constexpr const char* kOpusApplicationNames[] = {"audio", "voice"};
constexpr int32_t kReplayGainChoices[] = {REPLAYGAIN_KEEP, REPLAYGAIN_WRITE, REPLAYGAIN_DROP};
constexpr const char* kReplayGainNames[] = {"the source's, moved by the level change", "measured",
                                            "none"};

// The part kinds, so that each part reads as one line of facts.
constexpr TagPartRow SwitchPart(const char* name, int32_t TagInfo::*member, const char* meaning) {
    // The bounds 0 and 1 are filled in although the kind already implies them, so low and high
    // hold true for a switch as well as for a range.
    return {name, member, ValueKind::Switch, {}, 0, 1, meaning};
}
constexpr TagPartRow RangePart(const char* name, int32_t TagInfo::*member, int32_t high,
                               const char* meaning) {
    // The low end is fixed at 0; a part that needs another lower bound needs another helper.
    return {name, member, ValueKind::Range, {}, 0, high, meaning};
}
constexpr TagPartRow ChoicePart(const char* name, int32_t TagInfo::*member,
                                std::span<const int32_t> values, const char* meaning) {
    // Low and high stay 0 and mean nothing here; only the list decides. The span does not own its
    // values, so the list must live as long as the table.
    return {name, member, ValueKind::Choice, values, 0, 0, meaning};
}
// A text takes what its field of the record holds, less the terminating zero.
template <std::size_t N>
constexpr TagPartRow TextPart(const char* name, std::array<char, N> TagInfo::*member,
                              const char* meaning) {
    // N is deduced from the field, so the limit follows the record's layout: a 32-byte field takes
    // 31 bytes of text and an 8-byte field takes 7. The limit counts bytes, not characters. A
    // field of any other size does not compile until TagPartRow::Member gains an alternative for
    // it.
    return {name, member, ValueKind::TagText, {}, 0, static_cast<int32_t>(N - 1), meaning};
}

// One list serves all four tag records, so a part added here appears in the MP3, OGG, FLAC and
// Opus tags at once. Names are only the part after the dot; the record's own name comes from its
// row.
constexpr TagPartRow kTagParts[] = {
    SwitchPart(keys::kTagUseFileNameAsTitle, &TagInfo::useFileNameAsTitle,
               "title taken from the source's file name instead of .title"),
    TextPart(keys::kTagTitle, &TagInfo::title, "title of the fixed tag"),
    TextPart(keys::kTagArtist, &TagInfo::artist, "artist of the fixed tag"),
    TextPart(keys::kTagAlbum, &TagInfo::album, "album of the fixed tag"),
    TextPart(keys::kTagYear, &TagInfo::year, "year of the fixed tag"),
    ChoicePart(keys::kTagGenre, &TagInfo::genre, kGenreNumbers,
               "ID3 genre number of the fixed tag (255: none)"),
    TextPart(keys::kTagComment, &TagInfo::comment, "comment of the fixed tag"),
    SwitchPart(keys::kTagHasTrack, &TagInfo::hasTrack, "the fixed tag has a track number"),
    RangePart(keys::kTagTrack, &TagInfo::track, 255,
              "track number of the fixed tag (written when .hasTrack is 1)"),
};

// The row kinds, so that each row of the table reads as one line of facts.
constexpr SettingRow Folder(const char* name, std::string A::*member, int group,
                            const char* meaning) {
    // The only helper that takes a group, because its two rows are stored in different ones. The
    // numeric default is unused for a text, and the default text is empty.
    return {name, group, member, 0, ValueKind::Folder, {}, {}, 0, 0, "", meaning, {}, ""};
}
constexpr SettingRow Switch(const char* name, int32_t A::*member, int32_t fallback,
                            const char* meaning) {
    // The helpers fill SettingRow by position. Neighbouring columns of one type, such as low and
    // high or unit and meaning, can be swapped without a compile error, so a change to the
    // struct's field order must be carried into each helper.
    return {name, kOptionsGroup, member, fallback, ValueKind::Switch, {}, {}, 0, 1,
            "",   meaning,       {},     ""};
}
constexpr SettingRow Choice(const char* name, int32_t A::*member, int32_t fallback,
                            std::span<const int32_t> values, const char* unit, const char* meaning,
                            std::span<const char* const> names = {}) {
    // Names may be left out when the numbers speak for themselves, as with sample rates; the span
    // is then empty. Low and high are unused for a choice.
    return {name, kOptionsGroup, member, fallback, ValueKind::Choice, values, names, 0, 0,
            unit, meaning,       {},     ""};
}
constexpr SettingRow Range(const char* name, int32_t A::*member, int32_t fallback, int32_t low,
                           int32_t high, const char* unit, const char* meaning) {
    // Both ends belong to the range. The arguments run default, low, high, all of type int32_t, so
    // the compiler does not notice if they are mixed up.
    return {name, kOptionsGroup, member, fallback, ValueKind::Range, {}, {}, low, high,
            unit, meaning,       {},     ""};
}
constexpr SettingRow Tag(const char* name, TagInfo A::*member) {
    // The record is stored whole under this one name, while its parts are set singly. It has no
    // default of its own here: tag records start as TagInfo{}.
    return {name, kOptionsGroup, member, 0, ValueKind::TagRecord, {}, {}, 0, 0, "",
            "",   kTagParts,     ""};
}
// A text of a kind of its own (a name pattern, a list of names), with its default.
constexpr SettingRow Text(const char* name, std::string A::*member, ValueKind kind,
                          const char* fallback, const char* meaning) {
    // The caller passes the kind because it alone tells a name pattern from a list of names; both
    // are plain strings in AppSettings.
    return {name, kOptionsGroup, member, 0, kind, {}, {}, 0, 0, "", meaning, {}, fallback};
}

// Row order is the order in which settings are read, written and listed, so moving a row changes
// more than the layout here. A default must satisfy the list or range of its own row, as the
// helpers copy both unchanged. Numbers are in the row's unit: TruePeakCeiling counts tenths, so
// its default of -10 is -1.0 dBTP, and OGGBitRate is in bit/s while the MP3 and Opus rates are in
// kbit/s. Several help texts spell out other settings' names, which have to follow when a key is
// renamed.
constexpr SettingRow kSettingTable[] = {
    // Output
    Folder(keys::kFolder, &A::Folder, kFolderGroup, "folder the window's add-folder command opens"),
    Choice(keys::kDestOutputFolderOpt, &A::DestOutputFolderOpt, OUTPUT_BESIDE_SOURCE,
           kOutputChoices, "", "where targets go", kOutputNames),
    Folder(keys::kDestSpecifiedFolder, &A::DestSpecifiedFolder, kOptionsGroup,
           "output folder (with 399)"),
    Switch(keys::kCreateDirs, &A::CreateDirs, 0,
           "with 399: recreate the source's whole folder path in it"),
    Text(keys::kNamePattern, &A::NamePattern, ValueKind::NamePattern, "",
         "target names and folders from tags, e.g. {artist}/{album}/{track:02} {title} (empty: "
         "the source's name)"),
    Switch(keys::kPortableNames, &A::PortableNames, 1,
           "names from NamePattern also suit FAT, exFAT and NTFS"),
    Switch(keys::kCopyCompanions, &A::CopyCompanions, 0,
           "with 399: copy each source folder's CompanionNames files once into each target "
           "folder"),
    Text(keys::kCompanionNames, &A::CompanionNames, ValueKind::Names,
         "cover.jpg cover.png folder.jpg folder.png front.jpg front.png",
         "files that travel with an album (cover pictures; add *.cue *.log for those)"),
    Switch(keys::kBrowseOutputFolder, &A::BrowseOutputFolder, 1,
           "the window shows the first target when done"),
    Choice(keys::kTargetExistsOpt, &A::TargetExistsOpt, TARGET_EXISTS_RENAME, kTargetExistsChoices,
           "", "when a target exists", kTargetExistsNames),
    Switch(keys::kConvertAllPairs, &A::ConvertAllPairs, 0,
           "also convert WAV<->MP3, WAV->WAV, MP3->MP3"),
    Range(keys::kConvertJobs, &A::ConvertJobs, 0, 0, AppSettings::kMaxConvertJobs, "files",
          "files the window converts at once (0: one per core)"),
    Switch(keys::kDownmixSurround, &A::DownmixSurround, 0,
           "a source of more than two channels: mix every channel down to stereo instead of "
           "taking its front left and right"),
    Switch(keys::kDither, &A::Dither, 1,
           "samples of a wider source reduced to 16 or 8 bits get TPDF dither (0: plain "
           "rounding)"),
    Switch(keys::kLossyAsFloat, &A::LossyAsFloat, 0,
           "OGG Vorbis, Opus and MP3 sources decoded to float samples, not 16 bits (a WAV target "
           "in Auto mode is then float)"),
    Choice(keys::kVerifyTargets, &A::VerifyTargets, VERIFY_LOSSLESS, kVerifyChoices, "",
           "targets decoded again and compared before they are put in place", kVerifyNames),
    Choice(keys::kReplayGainOpt, &A::ReplayGainOpt, REPLAYGAIN_KEEP, kReplayGainChoices, "",
           "ReplayGain fields of OGG, MP3 and FLAC targets", kReplayGainNames),
    Switch(keys::kReplayGainAlbum, &A::ReplayGainAlbum, 0,
           "album gains too, an album being the files of one folder"),
    Switch(keys::kNormalizeLoudness, &A::NormalizeLoudness, 0,
           "bring each file (with ReplayGainAlbum, each album) to NormalizeLufs"),
    Range(keys::kNormalizeLufs, &A::NormalizeLufs, -18, AppSettings::kMinNormalizeLufs,
          AppSettings::kMaxNormalizeLufs, "LUFS", "loudness to normalise to"),
    Range(keys::kTruePeakCeiling, &A::TruePeakCeiling, -10, AppSettings::kMinTruePeakCeiling, 0,
          "0.1 dBTP", "true peak a normalised target stays under"),

    // MP3 target
    Switch(keys::kAutoDestMP3EncodingParam, &A::AutoDestMP3EncodingParam, 1,
           "MP3: rate and channels follow the source (bit rate, rate and channel mode below "
           "unused)"),
    Choice(keys::kMP3BitRate, &A::MP3BitRate, 128, kMp3BitRates, "kbit/s", "MP3 constant bit rate"),
    Choice(keys::kMP3SampleRate, &A::MP3SampleRate, 44100, kEncoderSampleRates, "Hz",
           "MP3 sample rate"),
    Choice(keys::kMP3ChannelMode, &A::MP3ChannelMode, MP3_JOINT_STEREO, kMp3ChannelChoices, "",
           "MP3 channel mode", kMp3ChannelNames),
    Switch(keys::kMP3VbrMode, &A::MP3VbrMode, 0,
           "MP3: variable bit rate at MP3VbrQuality instead of MP3BitRate (with Auto off)"),
    Range(keys::kMP3VbrQuality, &A::MP3VbrQuality, 2, kMp3VbrQualities.front(),
          kMp3VbrQualities.back(), "", "MP3 VBR quality, 0 (best, largest) to 9 (smallest)"),
    Choice(keys::kID3TagOpt, &A::ID3TagOpt, TAG_FROM_SOURCE, kTagChoices, "", "tag of MP3 targets",
           kTagNames),
    Tag(keys::kID3Tag, &A::ID3Tag),
    Choice(keys::kID3v2Version, &A::ID3v2Version, 4, kId3v2Versions, "",
           "version of the MP3 targets' ID3v2 tag", kId3v2Names),
    Switch(keys::kAmplifyMP3, &A::AmplifyMP3, 0, "MP3: apply the level change"),
    Range(keys::kAmplifyMP3Coeff, &A::AmplifyMP3Coeff, 100, kMinLevelPercent, kMaxLevelPercent,
          "percent", "MP3 level (100: same)"),

    // WAV target
    Switch(keys::kAutoDestWAVEncodingParam, &A::AutoDestWAVEncodingParam, 1,
           "WAV: rate, channels and sample width follow the source (rate, channels and bits "
           "below unused)"),
    Choice(keys::kWAVBitsPerSample, &A::WAVBitsPerSample, 16, kWavSampleWidths, "bits",
           "WAV sample width (-32: 32-bit float)", kWavWidthNames),
    Choice(keys::kWAVSampleRate, &A::WAVSampleRate, 44100, kWavSampleRates, "Hz",
           "WAV sample rate"),
    Choice(keys::kWAVChannelNum, &A::WAVChannelNum, 2, kChannelCounts, "channels", "WAV channels"),
    Switch(keys::kAmplifyWAV, &A::AmplifyWAV, 0, "WAV: apply the level change"),
    Range(keys::kAmplifyWAVCoeff, &A::AmplifyWAVCoeff, 100, kMinLevelPercent, kMaxLevelPercent,
          "percent", "WAV level (100: same)"),

    // OGG target
    Switch(keys::kAutoDestOGGEncodingParam, &A::AutoDestOGGEncodingParam, 1,
           "OGG: rate, channels and bit rate follow the source (the three below unused)"),
    Choice(keys::kOGGBitRate, &A::OGGBitRate, 128000, kOggStoredBitRates, "bit/s",
           "OGG nominal bit rate"),
    Choice(keys::kOGGSampleRate, &A::OGGSampleRate, 44100, kEncoderSampleRates, "Hz",
           "OGG sample rate"),
    Choice(keys::kOGGChannels, &A::OGGChannels, 2, kChannelCounts, "channels", "OGG channels"),
    Switch(keys::kOGGQualityMode, &A::OGGQualityMode, 0,
           "OGG: encode at OGGQuality instead of OGGBitRate (with Auto off)"),
    Range(keys::kOGGQuality, &A::OGGQuality, 3, kOggQualities.front(), kOggQualities.back(), "",
          "OGG quality, -1 (smallest) to 10 (best)"),
    Choice(keys::kOGGID3TagOpt, &A::OGGID3TagOpt, TAG_FROM_SOURCE, kTagChoices, "",
           "tag of OGG targets", kTagNames),
    Tag(keys::kOGGID3Tag, &A::OGGID3Tag),
    Switch(keys::kAmplifyOGG, &A::AmplifyOGG, 0, "OGG: apply the level change"),
    Range(keys::kAmplifyOGGCoeff, &A::AmplifyOGGCoeff, 100, kMinLevelPercent, kMaxLevelPercent,
          "percent", "OGG level (100: same)"),

    // FLAC target
    Switch(keys::kAutoDestFLACEncodingParam, &A::AutoDestFLACEncodingParam, 1,
           "FLAC: rate, channels and sample width follow the source (rate, channels and bits "
           "below unused)"),
    Range(keys::kFLACCompression, &A::FLACCompression, 5, kFlacCompressionLevels.front(),
          kFlacCompressionLevels.back(), "", "FLAC compression, 0 (fastest) to 8 (smallest)"),
    Choice(keys::kFLACBitsPerSample, &A::FLACBitsPerSample, 16, kFlacSampleWidths, "bits",
           "FLAC sample width"),
    Choice(keys::kFLACSampleRate, &A::FLACSampleRate, 44100, kFlacSampleRates, "Hz",
           "FLAC sample rate"),
    Choice(keys::kFLACChannels, &A::FLACChannels, 2, kChannelCounts, "channels", "FLAC channels"),
    Choice(keys::kFLACTagOpt, &A::FLACTagOpt, TAG_FROM_SOURCE, kTagChoices, "",
           "tag of FLAC targets", kTagNames),
    Tag(keys::kFLACTag, &A::FLACTag),
    Switch(keys::kAmplifyFLAC, &A::AmplifyFLAC, 0, "FLAC: apply the level change"),
    Range(keys::kAmplifyFLACCoeff, &A::AmplifyFLACCoeff, 100, kMinLevelPercent, kMaxLevelPercent,
          "percent", "FLAC level (100: same)"),
    // Opus target
    Switch(keys::kAutoDestOpusEncodingParam, &A::AutoDestOpusEncodingParam, 1,
           "Opus: channels follow the source at 64 kbit/s each (bit rate and channels below "
           "unused)"),
    Range(keys::kOpusBitRate, &A::OpusBitRate, 128, AppSettings::kMinOpusBitRate,
          AppSettings::kMaxOpusBitRate, "kbit/s", "Opus bit rate"),
    Choice(keys::kOpusChannels, &A::OpusChannels, 2, kChannelCounts, "channels", "Opus channels"),
    Choice(keys::kOpusRateControl, &A::OpusRateControl, OPUS_VBR, kOpusRateControls, "",
           "how Opus spends the bit rate", kOpusRateControlNames),
    Range(keys::kOpusComplexity, &A::OpusComplexity, AppSettings::kMaxOpusComplexity, 0,
          AppSettings::kMaxOpusComplexity, "", "Opus encoder effort, 0 (fastest) to 10 (best)"),
    Choice(keys::kOpusApplication, &A::OpusApplication, OPUS_AUDIO, kOpusApplications, "",
           "what the Opus encoder is tuned for", kOpusApplicationNames),
    Choice(keys::kOpusTagOpt, &A::OpusTagOpt, TAG_FROM_SOURCE, kTagChoices, "",
           "tag of Opus targets", kTagNames),
    Tag(keys::kOpusTag, &A::OpusTag),
    Switch(keys::kAmplifyOpus, &A::AmplifyOpus, 0, "Opus: apply the level change"),
    Range(keys::kAmplifyOpusCoeff, &A::AmplifyOpusCoeff, 100, kMinLevelPercent, kMaxLevelPercent,
          "percent", "Opus level (100: same)"),
};

}  // namespace

// The span looks into a constant that lasts for the whole run, so callers may keep it, or pointers
// to its rows, without copying.
std::span<const SettingRow> SettingTable() {
    return kSettingTable;
}

// Compares case by case: "mp3bitrate" does not find MP3BitRate and gives nullptr, which callers
// must test for. Tag parts such as "ID3Tag.title" are not rows and are not found either; only the
// record "ID3Tag" is.
const SettingRow* FindSettingRow(std::string_view name) {
    for (const SettingRow& row : kSettingTable) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // position must be checked too: "12x" parses as 12 but stops early and is refused. "-18" is
    // accepted. "+5", " 5" and the empty text are refused, and 2147483648 fails as out of range
    // instead of wrapping.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

bool StoredFolderFits(std::string_view text) {
    // Turns the shared path test round, so stored folders and paths elsewhere are held to one
    // limit.
    return !PathTooLong(text);
}

std::string StoredFolderLimit() {
    // PATH_MAX counts the terminating zero and NAME_MAX does not, hence the 1 taken from the first
    // only. On Linux, 4096 gives 4095, while 255 is printed as it stands.
    return "a path of at most " + std::to_string(PATH_MAX - 1) + " bytes, " +
           std::to_string(NAME_MAX) + " a name";
}

std::size_t Utf8CharCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes have the bits 10 on top, so each byte without them begins a
        // character. "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, which
        // makes one. The text is not validated, and a combining accent counts as a character of
        // its own.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace sonalto
