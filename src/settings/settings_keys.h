/*
 * Gives the stored names as compile-time strings for the setting table, the tag parts and the
 * settings file check. The strings are the file format: changing one makes values saved under the
 * old name unknown, while renaming only the constant changes nothing on disk. A constant alone
 * does not make a setting; it also needs a row in kSettingTable and a field in AppSettings.
 */
#pragma once

// Where the settings live and the name of every stored value. Load, Save and the text setter
// all use these names, so a value is spelt in exactly one place.
namespace sonalto::settings_keys {

inline constexpr char kOrganisation[] = "Quillmere";
inline constexpr char kApplication[] = "Tonedeck";
// The settings file check looks for exactly this group and goes through the keys directly inside
// it.
inline constexpr char kGroup[] = "Options";
// Stored among the options but without a row in the setting table, so code that goes through the
// keys has to skip it by name.
inline constexpr char kFirstRun[] = "FirstRun";

// The window's own state, in a group of its own beside "Options".
inline constexpr char kWindowGroup[] = "Window";
// None of the window's values has a row in the setting table, so they have no default or range
// there.
inline constexpr char kWindowX[] = "WindowX";
inline constexpr char kWindowY[] = "WindowY";
inline constexpr char kColumnWidths[] = "ColumnWidths";
inline constexpr char kSortColumn[] = "SortColumn";
inline constexpr char kSortAscending[] = "SortAscending";
inline constexpr char kAddFilesFolder[] = "AddFilesFolder";

// Output
inline constexpr char kFolder[] = "Folder";
inline constexpr char kDestOutputFolderOpt[] = "DestOutputFolderOpt";
// The setting table also spells this name out as the label of one DestOutputFolderOpt choice, so
// the two must change together.
inline constexpr char kDestSpecifiedFolder[] = "DestSpecifiedFolder";
inline constexpr char kCreateDirs[] = "CreateDirs";
inline constexpr char kNamePattern[] = "NamePattern";
inline constexpr char kPortableNames[] = "PortableNames";
inline constexpr char kCopyCompanions[] = "CopyCompanions";
inline constexpr char kCompanionNames[] = "CompanionNames";
inline constexpr char kBrowseOutputFolder[] = "BrowseOutputFolder";
inline constexpr char kTargetExistsOpt[] = "TargetExistsOpt";
inline constexpr char kConvertAllPairs[] = "ConvertAllPairs";
inline constexpr char kConvertJobs[] = "ConvertJobs";
inline constexpr char kDownmixSurround[] = "DownmixSurround";
inline constexpr char kDither[] = "Dither";
inline constexpr char kLossyAsFloat[] = "LossyAsFloat";
inline constexpr char kVerifyTargets[] = "VerifyTargets";
inline constexpr char kReplayGainOpt[] = "ReplayGainOpt";
inline constexpr char kReplayGainAlbum[] = "ReplayGainAlbum";
inline constexpr char kNormalizeLoudness[] = "NormalizeLoudness";
inline constexpr char kNormalizeLufs[] = "NormalizeLufs";
// In tenths of a dBTP, unlike NormalizeLufs, which is in whole LUFS: -10 means -1.0.
inline constexpr char kTruePeakCeiling[] = "TruePeakCeiling";

// MP3 target
inline constexpr char kAutoDestMP3EncodingParam[] = "AutoDestMP3EncodingParam";
// In kbit/s, so 128 here matches 128000 in OGGBitRate.
inline constexpr char kMP3BitRate[] = "MP3BitRate";
inline constexpr char kMP3SampleRate[] = "MP3SampleRate";
inline constexpr char kMP3ChannelMode[] = "MP3ChannelMode";
inline constexpr char kMP3VbrMode[] = "MP3VbrMode";
inline constexpr char kMP3VbrQuality[] = "MP3VbrQuality";
// The MP3 target's tag keys carry no MP3 prefix, while those of the other targets begin with their
// format.
inline constexpr char kID3TagOpt[] = "ID3TagOpt";
inline constexpr char kID3Tag[] = "ID3Tag";
inline constexpr char kID3v2Version[] = "ID3v2Version";
inline constexpr char kAmplifyMP3[] = "AmplifyMP3";
// A percentage where 100 leaves the level as it is; it counts only while the switch before it is
// on. The other targets' pairs work the same way.
inline constexpr char kAmplifyMP3Coeff[] = "AmplifyMP3Coeff";

// WAV target
inline constexpr char kAutoDestWAVEncodingParam[] = "AutoDestWAVEncodingParam";
// Besides plain widths it can hold -32, which selects 32-bit float.
inline constexpr char kWAVBitsPerSample[] = "WAVBitsPerSample";
inline constexpr char kWAVSampleRate[] = "WAVSampleRate";
inline constexpr char kWAVChannelNum[] = "WAVChannelNum";
inline constexpr char kAmplifyWAV[] = "AmplifyWAV";
inline constexpr char kAmplifyWAVCoeff[] = "AmplifyWAVCoeff";

// OGG target
inline constexpr char kAutoDestOGGEncodingParam[] = "AutoDestOGGEncodingParam";
// In bit/s, while the OGG page lists kbit/s.
inline constexpr char kOGGBitRate[] = "OGGBitRate";
inline constexpr char kOGGSampleRate[] = "OGGSampleRate";
inline constexpr char kOGGChannels[] = "OGGChannels";
inline constexpr char kOGGQualityMode[] = "OGGQualityMode";
inline constexpr char kOGGQuality[] = "OGGQuality";
inline constexpr char kOGGID3TagOpt[] = "OGGID3TagOpt";
inline constexpr char kOGGID3Tag[] = "OGGID3Tag";
inline constexpr char kAmplifyOGG[] = "AmplifyOGG";
inline constexpr char kAmplifyOGGCoeff[] = "AmplifyOGGCoeff";

// FLAC target
inline constexpr char kAutoDestFLACEncodingParam[] = "AutoDestFLACEncodingParam";
inline constexpr char kFLACCompression[] = "FLACCompression";
inline constexpr char kFLACBitsPerSample[] = "FLACBitsPerSample";
inline constexpr char kFLACSampleRate[] = "FLACSampleRate";
inline constexpr char kFLACChannels[] = "FLACChannels";
inline constexpr char kFLACTagOpt[] = "FLACTagOpt";
inline constexpr char kFLACTag[] = "FLACTag";
inline constexpr char kAmplifyFLAC[] = "AmplifyFLAC";
inline constexpr char kAmplifyFLACCoeff[] = "AmplifyFLACCoeff";
// Opus target
inline constexpr char kAutoDestOpusEncodingParam[] = "AutoDestOpusEncodingParam";
// In kbit/s and a free range, not a list of fixed rates.
inline constexpr char kOpusBitRate[] = "OpusBitRate";
inline constexpr char kOpusChannels[] = "OpusChannels";
inline constexpr char kOpusRateControl[] = "OpusRateControl";
inline constexpr char kOpusComplexity[] = "OpusComplexity";
inline constexpr char kOpusApplication[] = "OpusApplication";
inline constexpr char kOpusTagOpt[] = "OpusTagOpt";
inline constexpr char kOpusTag[] = "OpusTag";
inline constexpr char kAmplifyOpus[] = "AmplifyOpus";
inline constexpr char kAmplifyOpusCoeff[] = "AmplifyOpusCoeff";

// Parts of a tag record, addressed by the text setter as "ID3Tag.title" and so on.
inline constexpr char kTagPartSeparator = '.';
// These names are shared by all four tag records, so "OGGID3Tag.title" and "OpusTag.title" use the
// same part name.
inline constexpr char kTagUseFileNameAsTitle[] = "useFileNameAsTitle";
inline constexpr char kTagTitle[] = "title";
inline constexpr char kTagArtist[] = "artist";
inline constexpr char kTagAlbum[] = "album";
inline constexpr char kTagYear[] = "year";
inline constexpr char kTagGenre[] = "genre";
inline constexpr char kTagComment[] = "comment";
// Decides whether the track number is written, so a track value alone has no effect.
inline constexpr char kTagHasTrack[] = "hasTrack";
inline constexpr char kTagTrack[] = "track";

}  // namespace sonalto::settings_keys
