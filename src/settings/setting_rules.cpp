/*
 * Holds the table of settings that can be set as text, with the values each one takes, and builds
 * the messages and value texts from it. Small factory functions fill a SettingRule per kind,
 * MakeRules lists them, and SettingRules builds the table once on first use. FindSettingRule looks
 * a name up, RuleRefusal tests a number against the rule found, and ValueText goes the other way,
 * from a rule to the current value. The refusal texts come from the same limits as the tests, so a
 * changed rule changes both.
 */
#include "settings/setting_rules.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "base/ascii_case.h"
#include "settings/app_settings.h"
#include "settings/encoding_choices.h"
#include "settings/settings_keys.h"
#include "settings/stored_fields.h"
#include "tags/genres.h"

namespace sonalto {
namespace {

namespace keys = settings_keys;

// Ascending order matters to the reader only: refusals print the list as it stands here.
// OggBitRates also builds on this list, so a rate added here becomes an OGG rate too.
const std::vector<int32_t> kMp3BitRates{8,  16,  24,  32,  40,  48,  56,  64,  80,
                                        96, 112, 128, 144, 160, 192, 224, 256, 320};
// Serves both the MP3 and the OGG sample rate rules, so a change here affects both formats.
const std::vector<int32_t> kMp3SampleRates{8000,  11025, 12000, 16000, 22050,
                                           24000, 32000, 44100, 48000};
const std::vector<int32_t> kWavSampleRates{6000,  8000,  11025, 12000, 16000, 22050,
                                           24000, 32000, 44100, 48000, 88200, 96000};

// The OGG page offers the MP3 list and two more steps, stored in bit/s.
std::vector<int32_t> OggBitRates() {
    std::vector<int32_t> rates;
    // Scales kbit/s to bit/s: 8 becomes 8000 and 320 becomes 320000. The two steps appended after
    // the loop keep the list ascending.
    for (int32_t kbps : kMp3BitRates) rates.push_back(kbps * 1000);
    rates.push_back(400000);
    rates.push_back(480000);
    return rates;
}

// Sets low to 0 and high to 1, so RuleRefusal can test a switch with the same comparison as a
// range.
SettingRule Switch(std::string name, std::string meaning) {
    return SettingRule{std::move(name), ValueKind::Switch, {}, {}, 0, 1, {}, std::move(meaning)};
}

// `names` runs parallel to `choices`: the first name describes the first number. It may be empty
// or shorter, in which case JoinNumbers prints the remaining numbers bare. The zero bounds are not
// read for this kind.
SettingRule Choice(std::string name, std::vector<int32_t> choices, std::string unit,
                   std::string meaning, std::vector<std::string> names = {}) {
    return SettingRule{
        std::move(name), ValueKind::Choice, std::move(choices), std::move(names), 0, 0,
        std::move(unit), std::move(meaning)};
}

// Both bounds are inclusive.
SettingRule Range(std::string name, int32_t low, int32_t high, std::string unit,
                  std::string meaning) {
    return SettingRule{std::move(name), ValueKind::Range,  {}, {}, low, high,
                       std::move(unit), std::move(meaning)};
}

// Carries no limit of its own; the length quoted for folders is the shared kMaxStoredTextChars.
SettingRule Folder(std::string name, std::string meaning) {
    return SettingRule{std::move(name), ValueKind::Folder, {}, {}, 0, 0, {}, std::move(meaning)};
}

// `bytes` is stored in `high`, with no separate field for it, and AllowedValuesText reads it from
// there. It counts bytes, so text with multi-byte characters fits fewer characters.
SettingRule TagText(std::string name, int32_t bytes, std::string meaning) {
    return SettingRule{std::move(name),   ValueKind::TagText, {}, {}, 0, bytes, {},
                       std::move(meaning)};
}

// The three names must stay in the order of the three options beside them.
SettingRule TagOptionRule(std::string name, const std::string& target) {
    return Choice(std::move(name), {TAG_FIXED, TAG_FROM_SOURCE, TAG_NONE}, {},
                  "tag of " + target + " targets", {"the fixed tag", "the source's tags", "none"});
}

// Adds one rule per tag part, named record and part joined by a dot, as in "ID3Tag.title".
// ValueText splits the name at that separator again, and TagPartText needs a branch for each part
// added here.
void AddTagParts(std::vector<SettingRule>& rules, const std::string& record) {
    const auto part = [&record](const char* name) { return record + "." + name; };
    rules.push_back(Switch(part(keys::kTagUseFileNameAsTitle),
                           "title taken from the source's file name instead of .title"));
    rules.push_back(TagText(part(keys::kTagTitle), 31, "title of the fixed tag"));
    rules.push_back(TagText(part(keys::kTagArtist), 31, "artist of the fixed tag"));
    rules.push_back(TagText(part(keys::kTagAlbum), 31, "album of the fixed tag"));
    rules.push_back(TagText(part(keys::kTagYear), 7, "year of the fixed tag"));
    // The genre numbers from 0 up to kGenreCount - 1 go in as an unbroken run, with kNoGenre last.
    // AllowedValuesText depends on this shape to shorten the list to a range plus one extra value.
    std::vector<int32_t> genres;
    for (int32_t genre = 0; genre < kGenreCount; ++genre) genres.push_back(genre);
    genres.push_back(kNoGenre);
    rules.push_back(Choice(part(keys::kTagGenre), std::move(genres), {},
                           "ID3 genre number of the fixed tag (255: none)"));
    rules.push_back(TagText(part(keys::kTagComment), 31, "comment of the fixed tag"));
    rules.push_back(Switch(part(keys::kTagHasTrack), "the fixed tag has a track number"));
    rules.push_back(Range(part(keys::kTagTrack), 0, 255, {},
                          "track number of the fixed tag (written when .hasTrack is 1)"));
}

// Called once, by SettingRules. The order of the rules is the order in which callers of
// SettingRules see them. FindSettingRule returns the first match, so a name listed twice would
// hide the later rule.
std::vector<SettingRule> MakeRules() {
    std::vector<SettingRule> rules;
    rules.push_back(Folder(keys::kFolder, "folder the window's add-folder command opens"));
    // Numbers and descriptions are matched by position, here and in the other choices below, so
    // insert a new option at the same place in both lists.
    rules.push_back(Choice(keys::kDestOutputFolderOpt,
                           {OUTPUT_BESIDE_SOURCE, OUTPUT_SPECIFIED_FOLDER}, {}, "where targets go",
                           {"beside the source", "DestSpecifiedFolder"}));
    rules.push_back(Folder(keys::kDestSpecifiedFolder, "output folder (with 399)"));
    rules.push_back(
        Switch(keys::kCreateDirs, "with 399: recreate the source's whole folder path in it"));
    rules.push_back(
        Switch(keys::kBrowseOutputFolder, "the window shows the first target when done"));
    rules.push_back(Choice(keys::kTargetExistsOpt,
                           {TARGET_EXISTS_RENAME, TARGET_EXISTS_OVERWRITE, TARGET_EXISTS_SKIP}, {},
                           "when a target exists", {"rename", "overwrite", "skip"}));
    rules.push_back(Switch(keys::kConvertAllPairs, "also convert WAV<->MP3, WAV->WAV, MP3->MP3"));
    // The upper bound is taken from AppSettings, as are the loudness bounds below, so the limit is
    // defined in one place.
    rules.push_back(Range(keys::kConvertJobs, 0, AppSettings::kMaxConvertJobs, "files",
                          "files the window converts at once (0: one per core)"));
    rules.push_back(Choice(keys::kReplayGainOpt,
                           {REPLAYGAIN_KEEP, REPLAYGAIN_WRITE, REPLAYGAIN_DROP}, {},
                           "ReplayGain fields of OGG and MP3 targets",
                           {"the source's, moved by the level change", "measured", "none"}));
    rules.push_back(
        Switch(keys::kReplayGainAlbum, "album gains too, an album being the files of one folder"));
    rules.push_back(Switch(keys::kNormalizeLoudness,
                           "bring each file (with ReplayGainAlbum, each album) to NormalizeLufs"));
    rules.push_back(Range(keys::kNormalizeLufs, AppSettings::kMinNormalizeLufs,
                          AppSettings::kMaxNormalizeLufs, "LUFS", "loudness to normalise to"));
    // Stored in tenths, so a value of -10 stands for -1.0 dBTP. The upper bound of 0 allows no
    // positive ceiling.
    rules.push_back(Range(keys::kTruePeakCeiling, AppSettings::kMinTruePeakCeiling, 0, "0.1 dBTP",
                          "true peak a normalised target stays under"));

    rules.push_back(Switch(keys::kAutoDestMP3EncodingParam,
                           "MP3: rate and channels follow the source (bit rate, rate and "
                           "channel mode below unused)"));
    rules.push_back(Choice(keys::kMP3BitRate, kMp3BitRates, "kbit/s", "MP3 constant bit rate"));
    rules.push_back(Choice(keys::kMP3SampleRate, kMp3SampleRates, "Hz", "MP3 sample rate"));
    rules.push_back(Choice(keys::kMP3ChannelMode, {MP3_STEREO, MP3_JOINT_STEREO, MP3_MONO}, {},
                           "MP3 channel mode", {"stereo", "joint stereo", "mono"}));
    rules.push_back(Switch(keys::kMP3VbrMode,
                           "MP3: variable bit rate at MP3VbrQuality instead of MP3BitRate "
                           "(with Auto off)"));
    // Takes the ends of the quality list as inclusive bounds, which holds only while that list is
    // ascending and has no gaps; the OGG quality rule does the same.
    rules.push_back(Range(keys::kMP3VbrQuality, kMp3VbrQualities.front(), kMp3VbrQualities.back(),
                          {}, "MP3 VBR quality, 0 (best, largest) to 9 (smallest)"));
    rules.push_back(TagOptionRule(keys::kID3TagOpt, "MP3"));
    AddTagParts(rules, keys::kID3Tag);
    rules.push_back(Choice(keys::kID3v2Version, {3, 4}, {}, "version of the MP3 targets' ID3v2 tag",
                           {"2.3", "2.4"}));
    rules.push_back(Switch(keys::kAmplifyMP3, "MP3: apply the level change"));
    rules.push_back(Range(keys::kAmplifyMP3Coeff, kMinLevelPercent, kMaxLevelPercent, "percent",
                          "MP3 level (100: same)"));

    rules.push_back(Switch(keys::kAutoDestWAVEncodingParam,
                           "WAV: rate and channels follow the source, 16 bits (rate, channels "
                           "and bits below unused)"));
    rules.push_back(Choice(keys::kWAVBitsPerSample, {8, 16}, "bits", "WAV sample width"));
    rules.push_back(Choice(keys::kWAVSampleRate, kWavSampleRates, "Hz", "WAV sample rate"));
    rules.push_back(Choice(keys::kWAVChannelNum, {1, 2}, "channels", "WAV channels"));
    rules.push_back(Switch(keys::kAmplifyWAV, "WAV: apply the level change"));
    rules.push_back(Range(keys::kAmplifyWAVCoeff, kMinLevelPercent, kMaxLevelPercent, "percent",
                          "WAV level (100: same)"));

    rules.push_back(Switch(keys::kAutoDestOGGEncodingParam,
                           "OGG: rate, channels and bit rate follow the source (the three "
                           "below unused)"));
    // The unit text "bit/s" is more than a label: RuleRefusal compares against it to decide
    // whether to offer the kbit/s hint.
    rules.push_back(Choice(keys::kOGGBitRate, OggBitRates(), "bit/s", "OGG nominal bit rate"));
    rules.push_back(Choice(keys::kOGGSampleRate, kMp3SampleRates, "Hz", "OGG sample rate"));
    rules.push_back(Choice(keys::kOGGChannels, {1, 2}, "channels", "OGG channels"));
    rules.push_back(Switch(keys::kOGGQualityMode,
                           "OGG: encode at OGGQuality instead of OGGBitRate (with Auto off)"));
    rules.push_back(Range(keys::kOGGQuality, kOggQualities.front(), kOggQualities.back(), {},
                          "OGG quality, -1 (smallest) to 10 (best)"));
    rules.push_back(TagOptionRule(keys::kOGGID3TagOpt, "OGG"));
    AddTagParts(rules, keys::kOGGID3Tag);
    rules.push_back(Switch(keys::kAmplifyOGG, "OGG: apply the level change"));
    rules.push_back(Range(keys::kAmplifyOGGCoeff, kMinLevelPercent, kMaxLevelPercent, "percent",
                          "OGG level (100: same)"));
    return rules;
}

// Writes the choices as prose, with commas between and "or" before the last. The ID3v2 version
// rule gives "3 (2.3) or 4 (2.4)"; a single choice gets no separator and an empty list gives empty
// text.
std::string JoinNumbers(const SettingRule& rule) {
    std::string text;
    for (std::size_t i = 0; i < rule.choices.size(); ++i) {
        if (i > 0) text += i + 1 == rule.choices.size() ? " or " : ", ";
        text += std::to_string(rule.choices[i]);
        // The index test lets a rule have fewer names than choices, or none.
        if (i < rule.choiceNames.size()) text += " (" + rule.choiceNames[i] + ")";
    }
    return text;
}

// Compares exactly, including case, which works because ValueText passes the part from the rule's
// own name and not from user input. An unknown part gives empty text.
std::string TagPartText(const TagInfo& tag, std::string_view part) {
    if (part == keys::kTagUseFileNameAsTitle) return std::to_string(tag.useFileNameAsTitle);
    if (part == keys::kTagTitle) return FieldText(tag.title);
    if (part == keys::kTagArtist) return FieldText(tag.artist);
    if (part == keys::kTagAlbum) return FieldText(tag.album);
    if (part == keys::kTagYear) return FieldText(tag.year);
    if (part == keys::kTagGenre) return std::to_string(tag.genre);
    if (part == keys::kTagComment) return FieldText(tag.comment);
    if (part == keys::kTagHasTrack) return std::to_string(tag.hasTrack);
    if (part == keys::kTagTrack) return std::to_string(tag.track);
    return {};
}

}  // namespace

std::span<const SettingRule> SettingRules() {
    // Built on the first call and never changed afterwards, so spans and rule pointers handed out
    // stay valid while the program runs. MakeRules reads the lists at the top, which are
    // initialised at start-up, so the first call must come after that.
    static const std::vector<SettingRule> rules = MakeRules();
    return rules;
}

// A linear search that ignores ASCII case. Returns null for an unknown name, so callers must test
// the result; the pointer refers to the shared table and must not be freed.
const SettingRule* FindSettingRule(std::string_view name) {
    for (const SettingRule& rule : SettingRules()) {
        if (EqualsIgnoringAsciiCase(rule.name, name)) return &rule;
    }
    return nullptr;
}

// Returns nothing when the value is allowed, otherwise the full reason. The value is only tested,
// never rounded or clamped to a neighbour.
std::optional<std::string> RuleRefusal(const SettingRule& rule, int32_t value) {
    switch (rule.kind) {
        case ValueKind::Switch:
        case ValueKind::Range:
            if (value >= rule.low && value <= rule.high) return std::nullopt;
            break;
        case ValueKind::Choice:
            if (std::find(rule.choices.begin(), rule.choices.end(), value) != rule.choices.end())
                return std::nullopt;
            break;
        case ValueKind::Folder:
        case ValueKind::TagText:
            // These kinds have no numeric form, so every number is refused, whatever its size.
            return "expected text, not a number";
    }
    std::string refusal = "expected " + AllowedValuesText(rule);
    if (!rule.unit.empty()) refusal += " (" + rule.unit + ")";
    // The window shows OGG bit rates in kbit/s; the store keeps bit/s.
    if (rule.unit == "bit/s" && value > 0 && value <= 480 && !RuleRefusal(rule, value * 1000)) {
        // For an OGG rate typed as 128 this adds "; 128 kbit/s is 128000". A value of 100 gets no
        // hint, as 100000 is not in the list. The cap of 480 in the condition keeps the product
        // small, and the inner call sees at least 1000, so it can't recurse again.
        refusal += "; " + std::to_string(value) + " kbit/s is " + std::to_string(value * 1000);
    }
    return refusal;
}

// Gives the allowed values without the unit; callers add that themselves. Used for numbers that
// are refused and for text that doesn't parse, so the wording has to fit after "expected".
std::string AllowedValuesText(const SettingRule& rule) {
    switch (rule.kind) {
        case ValueKind::Switch:
            return "0 or 1";
        case ValueKind::Range:
            return "a whole number from " + std::to_string(rule.low) + " to " +
                   std::to_string(rule.high);
        case ValueKind::Choice:
            // Lists of up to 30 entries, such as the 20 OGG bit rates, are written out in full. A
            // longer one is shown as first to second-last plus the last, which is true only if all
            // but the last entry form an unbroken run, as the genre list does.
            if (rule.choices.size() > 30) {
                return "a whole number from " + std::to_string(rule.choices.front()) + " to " +
                       std::to_string(rule.choices[rule.choices.size() - 2]) + ", or " +
                       std::to_string(rule.choices.back());
            }
            // With two choices the text reads "1 or 2"; from three on it starts with "one of".
            return (rule.choices.size() > 2 ? "one of " : "") + JoinNumbers(rule);
        case ValueKind::Folder:
            return "a folder of at most " + std::to_string(kMaxStoredTextChars) + " characters";
        case ValueKind::TagText:
            return "text of at most " + std::to_string(rule.high) + " bytes";
    }
    return {};
}

std::string ValueText(const AppSettings& settings, const SettingRule& rule) {
    // Without a separator `dot` is npos and substr(0, dot) yields the whole name, so plain
    // settings and tag parts take the same lookup. For "ID3Tag.title" the field looked up is
    // "ID3Tag".
    const std::size_t dot = rule.name.find(keys::kTagPartSeparator);
    const StoredField* field = FindStoredField(std::string_view(rule.name).substr(0, dot));
    // A rule whose name has no stored field gives empty text, the same result as an empty string
    // setting.
    if (!field) return {};
    std::string text;
    std::visit(
        [&](auto member) {
            // The member pointer's type picks the conversion at compile time: numbers are printed
            // in decimal, strings copied as they are.
            const auto& value = settings.*member;
            using Field = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Field, int32_t>) {
                text = std::to_string(value);
            } else if constexpr (std::is_same_v<Field, std::string>) {
                text = value;
            } else {
                // The remaining case is a tag record, which has no single text form, so the part
                // after the separator selects what is printed.
                text = TagPartText(value, std::string_view(rule.name).substr(dot + 1));
            }
        },
        field->member);
    return text;
}

}  // namespace sonalto
