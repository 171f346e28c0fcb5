/*
 * Converts between AppSettings and one value struct per options page, in pairs of functions: the
 * FromSettings half fills a fresh struct, the ToSettings half writes it back into a store the
 * caller owns. Stored integers become bools, channel counts or modes become button positions, and
 * OGG bit rates change unit. The five format pages share one pattern: with Auto on, the write-back
 * skips a block of encoding fields, so the store keeps the manual choices, while tags, level and
 * some other fields are written either way. The output and loudness pages have no such block.
 * Nothing here checks ranges, so values pass through as given.
 */
#include "settings/options_page_values.h"

namespace sonalto {
namespace {

// Used in both directions for OGG: 128000 in the store shows as 128 on the page, and 128 goes back
// as 128000.
constexpr int32_t kBitsPerKilobit = 1000;

// Fills AmplifyValues by position, so the order here must match the struct's members. The
// coefficient is carried over even when the level change is off, so switching it off and on again
// doesn't lose the percentage.
AmplifyValues LevelFrom(int32_t amplify, int32_t coefficient) {
    return {amplify != 0, coefficient};
}

// Inverse of the `!= 0` tests used on reading. The store gets exactly 0 or 1, so a stored 5 reads
// as true and is written back as 1.
int32_t Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

// Fills all fields whatever the Auto setting, so the page also holds the stored manual values
// while Auto is on.
Mp3PageValues Mp3PageFromSettings(const AppSettings& settings) {
    Mp3PageValues page;
    page.autoParams = settings.AutoDestMP3EncodingParam != 0;
    page.bitRate = settings.MP3BitRate;
    page.sampleRate = settings.MP3SampleRate;
    // The stored modes and the button positions are separate numberings, so they are mapped case
    // by case and never cast. The switch in Mp3PageToSettings is the inverse; a new mode needs a
    // case in both.
    switch (settings.MP3ChannelMode) {
        case MP3_STEREO:
            page.channelChoice = MP3_CHOICE_STEREO;
            break;
        case MP3_JOINT_STEREO:
            page.channelChoice = MP3_CHOICE_JOINT_STEREO;
            break;
        // Catches MP3_MONO and also any mode not listed, so an unlisted stored mode is shown as
        // mono, and is saved as MP3_MONO once the page is written with Auto off.
        default:
            page.channelChoice = MP3_CHOICE_MONO;
            break;
    }
    page.vbrMode = settings.MP3VbrMode != 0;
    page.vbrQuality = settings.MP3VbrQuality;
    page.tagChoice = settings.ID3TagOpt;
    page.id3v2Version = settings.ID3v2Version;
    page.tag = settings.ID3Tag;
    page.level = LevelFrom(settings.AmplifyMP3, settings.AmplifyMP3Coeff);
    return page;
}

// Takes the page by const reference and changes only the MP3 fields of the store; the caller's
// other settings stay as they were.
void Mp3PageToSettings(const Mp3PageValues& page, AppSettings& settings) {
    settings.AutoDestMP3EncodingParam = Flag(page.autoParams);
    // Edits made to these fields on the page are dropped when Auto is on. Moving a field out of
    // this block would let it overwrite the stored manual choice in Auto mode.
    if (!page.autoParams) {
        settings.MP3BitRate = page.bitRate;
        settings.MP3SampleRate = page.sampleRate;
        switch (page.channelChoice) {
            case MP3_CHOICE_JOINT_STEREO:
                settings.MP3ChannelMode = MP3_JOINT_STEREO;
                break;
            case MP3_CHOICE_STEREO:
                settings.MP3ChannelMode = MP3_STEREO;
                break;
            // A choice outside the three buttons, such as -1, is stored as mono, so the store
            // always receives one of the three known modes from here.
            default:
                settings.MP3ChannelMode = MP3_MONO;
                break;
        }
        settings.MP3VbrMode = Flag(page.vbrMode);
        settings.MP3VbrQuality = page.vbrQuality;
    }
    // From here on the fields are written with Auto on as well, since tags and level don't depend
    // on who picks the encoding parameters.
    settings.ID3TagOpt = page.tagChoice;
    settings.ID3v2Version = page.id3v2Version;
    settings.ID3Tag = page.tag;
    settings.AmplifyMP3 = Flag(page.level.amplify);
    settings.AmplifyMP3Coeff = page.level.coefficient;
}

OggPageValues OggPageFromSettings(const AppSettings& settings) {
    OggPageValues page;
    page.autoParams = settings.AutoDestOGGEncodingParam != 0;
    // Integer division: a stored 128500 shows as 128, and writing the page with Auto off then
    // stores 128000. With Auto on the store keeps 128500.
    page.bitRate = settings.OGGBitRate / kBitsPerKilobit;
    page.sampleRate = settings.OGGSampleRate;
    // Only a count of exactly 2 selects stereo; any other count shows as mono. The Opus and FLAC
    // pages test for 1 instead, so there an unexpected count falls to stereo.
    page.channelChoice = settings.OGGChannels == 2 ? OGG_CHOICE_STEREO : OGG_CHOICE_MONO;
    page.qualityMode = settings.OGGQualityMode != 0;
    page.quality = settings.OGGQuality;
    page.tagChoice = settings.OGGID3TagOpt;
    page.tag = settings.OGGID3Tag;
    page.level = LevelFrom(settings.AmplifyOGG, settings.AmplifyOGGCoeff);
    return page;
}

void OggPageToSettings(const OggPageValues& page, AppSettings& settings) {
    settings.AutoDestOGGEncodingParam = Flag(page.autoParams);
    if (!page.autoParams) {
        settings.OGGSampleRate = page.sampleRate;
        // Undoes the division in OggPageFromSettings. Both sides must use the same constant, or
        // the rate would drift each time the options are saved.
        settings.OGGBitRate = page.bitRate * kBitsPerKilobit;
        // Stores a channel count, not the button position: stereo is button 0 but is stored as 2,
        // mono is button 1 and is stored as 1.
        settings.OGGChannels = page.channelChoice == OGG_CHOICE_STEREO ? 2 : 1;
        settings.OGGQualityMode = Flag(page.qualityMode);
        settings.OGGQuality = page.quality;
    }
    settings.OGGID3TagOpt = page.tagChoice;
    settings.OGGID3Tag = page.tag;
    settings.AmplifyOGG = Flag(page.level.amplify);
    settings.AmplifyOGGCoeff = page.level.coefficient;
}

// The Opus bit rate is copied without scaling, unlike the OGG one, because the page and the store
// use the same unit here.
OpusPageValues OpusPageFromSettings(const AppSettings& settings) {
    OpusPageValues page;
    page.autoParams = settings.AutoDestOpusEncodingParam != 0;
    page.bitRate = settings.OpusBitRate;
    // On this page stereo is button 0 and mono button 1, the reverse of the WAV order, so the
    // count can't be turned into a position by subtraction as the WAV page does.
    page.channelChoice = settings.OpusChannels == 1 ? OPUS_CHOICE_MONO : OPUS_CHOICE_STEREO;
    page.rateControl = settings.OpusRateControl;
    page.complexity = settings.OpusComplexity;
    page.application = settings.OpusApplication;
    page.tagChoice = settings.OpusTagOpt;
    page.tag = settings.OpusTag;
    page.level = LevelFrom(settings.AmplifyOpus, settings.AmplifyOpusCoeff);
    return page;
}

void OpusPageToSettings(const OpusPageValues& page, AppSettings& settings) {
    settings.AutoDestOpusEncodingParam = Flag(page.autoParams);
    // A shorter block than on the other format pages: only bit rate and channels are held back in
    // Auto mode. The three encoder options below stay outside it on purpose of keeping them
    // editable there.
    if (!page.autoParams) {
        settings.OpusBitRate = page.bitRate;
        settings.OpusChannels = page.channelChoice == OPUS_CHOICE_MONO ? 1 : 2;
    }
    settings.OpusRateControl = page.rateControl;
    settings.OpusComplexity = page.complexity;
    settings.OpusApplication = page.application;
    settings.OpusTagOpt = page.tagChoice;
    settings.OpusTag = page.tag;
    settings.AmplifyOpus = Flag(page.level.amplify);
    settings.AmplifyOpusCoeff = page.level.coefficient;
}

WavPageValues WavPageFromSettings(const AppSettings& settings) {
    WavPageValues page;
    page.autoParams = settings.AutoDestWAVEncodingParam != 0;
    page.bitsPerSample = settings.WAVBitsPerSample;
    page.sampleRate = settings.WAVSampleRate;
    // Relies on the WAV buttons being numbered one below the channel count: 1 channel gives
    // WAV_CHOICE_MONO (0), 2 give WAV_CHOICE_STEREO (1). Reordering WavChannelChoice would break
    // this line and its inverse in WavPageToSettings.
    page.channelChoice = settings.WAVChannelNum - 1;
    page.level = LevelFrom(settings.AmplifyWAV, settings.AmplifyWAVCoeff);
    return page;
}

void WavPageToSettings(const WavPageValues& page, AppSettings& settings) {
    settings.AutoDestWAVEncodingParam = Flag(page.autoParams);
    if (!page.autoParams) {
        settings.WAVBitsPerSample = page.bitsPerSample;
        settings.WAVSampleRate = page.sampleRate;
        // Choice 0 is stored as 1 channel, choice 1 as 2.
        settings.WAVChannelNum = page.channelChoice + 1;
    }
    settings.AmplifyWAV = Flag(page.level.amplify);
    settings.AmplifyWAVCoeff = page.level.coefficient;
}

FlacPageValues FlacPageFromSettings(const AppSettings& settings) {
    FlacPageValues page;
    page.autoParams = settings.AutoDestFLACEncodingParam != 0;
    page.bitsPerSample = settings.FLACBitsPerSample;
    page.sampleRate = settings.FLACSampleRate;
    // Shares the WAV page's enum but compares against its names, so a count other than 1 still
    // lands on a real button, stereo.
    page.channelChoice = settings.FLACChannels == 1 ? WAV_CHOICE_MONO : WAV_CHOICE_STEREO;
    page.compression = settings.FLACCompression;
    page.tagChoice = settings.FLACTagOpt;
    page.tag = settings.FLACTag;
    page.level = LevelFrom(settings.AmplifyFLAC, settings.AmplifyFLACCoeff);
    return page;
}

void FlacPageToSettings(const FlacPageValues& page, AppSettings& settings) {
    settings.AutoDestFLACEncodingParam = Flag(page.autoParams);
    if (!page.autoParams) {
        settings.FLACBitsPerSample = page.bitsPerSample;
        settings.FLACSampleRate = page.sampleRate;
        settings.FLACChannels = page.channelChoice == WAV_CHOICE_MONO ? 1 : 2;
    }
    // Kept outside the Auto block, because the compression level holds in Auto mode as well.
    settings.FLACCompression = page.compression;
    settings.FLACTagOpt = page.tagChoice;
    settings.FLACTag = page.tag;
    settings.AmplifyFLAC = Flag(page.level.amplify);
    settings.AmplifyFLACCoeff = page.level.coefficient;
}

OutputPageValues OutputPageFromSettings(const AppSettings& settings) {
    OutputPageValues page;
    // The option numbers, the folder and the job count are copied as stored; only the on/off
    // fields are converted.
    page.folderChoice = settings.DestOutputFolderOpt;
    page.folder = settings.DestSpecifiedFolder;
    page.createDirs = settings.CreateDirs != 0;
    page.namePattern = settings.NamePattern;
    page.portableNames = settings.PortableNames != 0;
    page.browseOutputFolder = settings.BrowseOutputFolder != 0;
    page.targetExists = settings.TargetExistsOpt;
    page.convertAllPairs = settings.ConvertAllPairs != 0;
    page.convertJobs = settings.ConvertJobs;
    page.downmixSurround = settings.DownmixSurround != 0;
    page.dither = settings.Dither != 0;
    page.lossyAsFloat = settings.LossyAsFloat != 0;
    page.verifyTargets = settings.VerifyTargets;
    return page;
}

// Writes all output fields, with no Auto switch to hold any back. The folder is stored even when
// folderChoice doesn't use it, so it is still there when the user switches back.
void OutputPageToSettings(const OutputPageValues& page, AppSettings& settings) {
    settings.DestOutputFolderOpt = page.folderChoice;
    settings.DestSpecifiedFolder = page.folder;
    settings.CreateDirs = Flag(page.createDirs);
    settings.NamePattern = page.namePattern;
    settings.PortableNames = Flag(page.portableNames);
    settings.BrowseOutputFolder = Flag(page.browseOutputFolder);
    settings.TargetExistsOpt = page.targetExists;
    settings.ConvertAllPairs = Flag(page.convertAllPairs);
    settings.ConvertJobs = page.convertJobs;
    settings.DownmixSurround = Flag(page.downmixSurround);
    settings.Dither = Flag(page.dither);
    settings.LossyAsFloat = Flag(page.lossyAsFloat);
    settings.VerifyTargets = page.verifyTargets;
}

LoudnessPageValues LoudnessPageFromSettings(const AppSettings& settings) {
    // Aggregate initialisation by position: a member added to or moved in LoudnessPageValues must
    // be matched here. Three of the five members are int32_t, so a swap among those would still
    // compile.
    return LoudnessPageValues{settings.ReplayGainOpt, settings.ReplayGainAlbum != 0,
                              settings.NormalizeLoudness != 0, settings.NormalizeLufs,
                              settings.TruePeakCeiling};
}

// Assigns by name, so unlike the reading half it doesn't depend on the order of the struct's
// members.
void LoudnessPageToSettings(const LoudnessPageValues& page, AppSettings& settings) {
    settings.ReplayGainOpt = page.replayGain;
    settings.ReplayGainAlbum = Flag(page.albumGains);
    settings.NormalizeLoudness = Flag(page.normalize);
    settings.NormalizeLufs = page.normalizeLufs;
    settings.TruePeakCeiling = page.truePeakCeiling;
}

}  // namespace sonalto
