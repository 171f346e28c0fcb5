/*
 * Turns one option and its value into changes of the stored settings. ApplyPlainOption looks up
 * the target's row of stored names, where a null name means that the target lacks the field, then
 * picks a branch by the option's text; loudness and tag options go on to helpers. Values are
 * written through one PlainSetter, which also words the refusals. An option that touches several
 * stored values writes them in a chain of &&, which stops at the first refusal and does not undo
 * the writes before it. PlainTagChoice has to be the same object for all options of a command
 * line, as it carries the tag conflicts from call to call.
 */
#include "cli/plain_options.h"

#include <charconv>
#include <cmath>

#include "base/ascii_case.h"
#include "base/format_table.h"
#include "settings/encoding_choices.h"
#include "settings/set_stored_value.h"
#include "settings/setting_rules.h"
#include "settings/settings_keys.h"
#include "settings/target_settings.h"
#include "tags/genres.h"
#include "tags/tag_option.h"

namespace sonalto::cli {
namespace {

namespace keys = settings_keys;

// Bundles what one option needs: the settings to change, the word for the messages and the place
// for the error. It holds references, so it must not outlive the call that made it.
class PlainSetter {
  public:
    PlainSetter(AppSettings& settings, const SettingWord& word, std::string& error)
        : settings_(settings), word_(word), error_(error) {}

    // Returns false so that a branch can refuse and leave in one statement. "--channels 3" gives
    // "'--channels 3': expected 1 or 2".
    bool Fail(const std::string& reason) {
        error_ = "'" + word_.option + " " + word_.value + "': " + reason;
        return false;
    }

    // Sets a stored value, the refusal named after the option.
    bool Set(const std::string& name, const std::string& value) {
        std::string reason;
        if (SetStoredValue(settings_, name, value, &reason)) return true;
        // What stands before the first ": " is dropped, since Fail puts the option in its place; +
        // 2 skips the colon and the space. A reason without ": " is kept whole.
        const std::size_t colon = reason.find(": ");
        return Fail(colon == std::string::npos ? reason : reason.substr(colon + 2));
    }

    // A number of the option's own unit, checked against the rule of `name` scaled by `scale`.
    bool SetScaled(const char* name, int32_t scale, const std::string& unit) {
        // The rule is used for the check and for the message, so `name` must be one that has a
        // rule.
        const SettingRule* rule = FindSettingRule(name);
        const auto number = ParseInt32(word_.value);
        // The division comes before the product so that the product cannot overflow. With a scale
        // of 1000, 192 becomes 192000, while 2147484 is above 2147483647 / 1000 = 2147483 and is
        // refused without being multiplied.
        if (number && *number > 0 && *number <= INT32_MAX / scale &&
            !RuleRefusal(*rule, *number * scale)) {
            return Set(name, std::to_string(*number * scale));
        }
        // The limits are divided by the scale again, so the message speaks in the unit the user
        // typed. A rule without a list of choices is described by its range.
        if (rule->choices.empty()) {
            return Fail("expected " + std::to_string(rule->low / scale) + " to " +
                        std::to_string(rule->high / scale) + " (" + unit + ")");
        }
        std::string allowed;
        for (int32_t choice : rule->choices) {
            allowed += (allowed.empty() ? "" : ", ") + std::to_string(choice / scale);
        }
        return Fail("expected one of " + allowed + " (" + unit + ")");
    }

    // Stands last in each chain that uses it, so a refused value leaves Auto as it was.
    bool SetAutoOff(const char* autoParam) { return Set(autoParam, "0"); }

  private:
    AppSettings& settings_;
    const SettingWord& word_;
    std::string& error_;
};

// "WAV targets have no tag".
std::string TargetsHave(const TargetSettings& fields, const char* what) {
    const FormatInfo* format = FindFormat(fields.format);
    return std::string(format != nullptr ? format->displayName : "") + " targets have " + what;
}

// Builds the stored name of one part of a target's tag. The std::string has to come first, so that
// + joins text instead of working on bare pointers.
std::string Part(const char* tag, const char* part) {
    return std::string(tag) + keys::kTagPartSeparator + part;
}

// --tag and the fixed parts exclude each other in either order: "--tag keep" then "--title x" is
// refused through tagOption, the reverse through fixedPart. Several fixed parts go together.
bool ApplyTagOption(PlainSetter& set, const TargetSettings& fields, const SettingWord& word,
                    PlainTagChoice& choice) {
    if (!fields.tag) return set.Fail(TargetsHave(fields, "no tag"));
    const std::string& option = word.option;
    if (option == "--tag") {
        const std::string lower = [&] {
            std::string text = word.value;
            for (char& c : text) c = AsciiLower(c);
            return text;
        }();
        if (lower != "keep" && lower != "none") return set.Fail("expected keep or none");
        // Only a fixed part conflicts here. A second --tag is accepted and replaces the first.
        if (choice.fixedPart)
            return set.Fail("cannot be combined with '" + *choice.fixedPart + "'");
        choice.tagOption = option + " " + lower;
        return set.Set(fields.tagOption,
                       std::to_string(lower == "keep" ? TAG_FROM_SOURCE : TAG_NONE));
    }
    if (choice.tagOption) return set.Fail("cannot be combined with '" + *choice.tagOption + "'");
    // Keeps the first fixed option, which a later --tag names in its refusal.
    if (!choice.fixedPart) choice.fixedPart = option;
    if (!set.Set(fields.tagOption, std::to_string(TAG_FIXED))) return false;
    if (option == "--title") {
        return set.Set(Part(fields.tag, keys::kTagTitle), word.value) &&
               set.Set(Part(fields.tag, keys::kTagUseFileNameAsTitle), "0");
    }
    if (option == "--genre") {
        std::string number = word.value;
        // A number is passed on as typed and its range is left to Set. Other text is looked up as
        // a name, so "Rock" is stored as its ID3 number, 17.
        if (!ParseInt32(word.value)) {
            const int32_t genre = GenreNumberOrAlias(word.value);
            if (genre == kNoGenre) {
                return set.Fail(
                    "expected an ID3 genre name (such as Rock) or a number from 0 "
                    "to 147, or 255 for none");
            }
            number = std::to_string(genre);
        }
        return set.Set(Part(fields.tag, keys::kTagGenre), number);
    }
    if (option == "--track") {
        const auto track = ParseInt32(word.value);
        if (!track || *track < 0 || *track > 255) {
            return set.Fail("expected a track number from 1 to 255, or 0 for none");
        }
        // The number and the mark are stored together: "7" gives 7 and 1, "0" gives 0 and 0, which
        // means no track.
        return set.Set(Part(fields.tag, keys::kTagTrack), word.value) &&
               set.Set(Part(fields.tag, keys::kTagHasTrack), *track > 0 ? "1" : "0");
    }
    // + 2 drops the dashes, so "--artist" becomes the part "artist": these options must be spelled
    // like their stored parts. An option without a branch of its own ends up here, so a new one
    // needs its branch earlier.
    return set.Set(Part(fields.tag, option.c_str() + 2), word.value);  // artist, album, ...
}

// The loudness options, which apply to every target format.
bool ApplyLoudnessOption(PlainSetter& set, const SettingWord& word) {
    const std::string& option = word.option;
    if (option == "--album-gains") return set.Set(keys::kReplayGainAlbum, "1");
    if (option == "--replaygain") {
        std::string lower = word.value;
        for (char& c : lower) c = AsciiLower(c);
        // -1 marks a word that is none of the three, so the modes themselves must not be negative.
        const int32_t mode = lower == "keep"    ? REPLAYGAIN_KEEP
                             : lower == "write" ? REPLAYGAIN_WRITE
                             : lower == "drop"  ? REPLAYGAIN_DROP
                                                : -1;
        if (mode < 0) return set.Fail("expected keep, write or drop");
        return set.Set(keys::kReplayGainOpt, std::to_string(mode));
    }
    // A number with at most one decimal: "-14", "-1.5".
    double number = 0;
    const char* end = word.value.data() + word.value.size();
    const auto [stop, failure] = std::from_chars(word.value.data(), end, number);
    // The whole text has to be a number, so "-1x" is refused. On a failed read `number` stays 0,
    // which lies within the true peak's range, so `read` must be tested as well.
    const bool read = failure == std::errc() && stop == end;
    if (option == "--normalize") {
        const auto lufs = ParseInt32(word.value);
        if (!lufs || *lufs < AppSettings::kMinNormalizeLufs ||
            *lufs > AppSettings::kMaxNormalizeLufs) {
            return set.Fail("expected a whole number of LUFS from -40 to -5");
        }
        // The target loudness is stored before normalising is switched on, so a refused value does
        // not switch it on.
        return set.Set(keys::kNormalizeLufs, word.value) && set.Set(keys::kNormalizeLoudness, "1");
    }
    // The ceiling is stored in tenths of a decibel: "-1.5" becomes -15. Rounding comes before the
    // cast, which would cut a product just short of a whole number down to the wrong tenth.
    const double tenths = std::round(number * 10);
    if (!read || tenths < AppSettings::kMinTruePeakCeiling || tenths > 0) {
        return set.Fail("expected a true peak in dBTP from -9 to 0, such as -1 or -1.5");
    }
    return set.Set(keys::kTruePeakCeiling, std::to_string(static_cast<int32_t>(tenths)));
}

}  // namespace

// Each branch returns, so the order matters just at the end: what no branch takes is treated as a
// tag option.
bool ApplyPlainOption(AppSettings& settings, FormatCode targetFormat, const SettingWord& word,
                      PlainTagChoice& tagChoice, std::string& error) {
    PlainSetter set(settings, word, error);
    const TargetSettings* row = SettingsOfTarget(targetFormat);
    if (row == nullptr) return set.Fail("not a target format");
    const TargetSettings& fields = *row;
    const std::string& option = word.option;
    if (option == "--bitrate") {
        if (!fields.bitRate) {
            return set.Fail(TargetsHave(fields, "no bit rate (see --rate, --channels, --bits)"));
        }
        // A target without a quality mode skips the middle step, as the || is then true. Where
        // there is one, --bitrate clears it and --quality sets it, so the later of the two options
        // wins.
        return set.SetScaled(fields.bitRate, fields.bitRateScale, "kbit/s") &&
               (!fields.qualityMode || set.Set(fields.qualityMode, "0")) &&
               set.SetAutoOff(fields.autoParam);
    }
    if (option == "--quality") {
        if (!fields.quality) return set.Fail(TargetsHave(fields, "no quality"));
        // LAME's VBR qualities are usually written V0 to V9.
        const bool mp3 = targetFormat == FORMAT_MP3;
        // For MP3, "V2" and "v2" become "2". Other targets keep the letter, and the text then
        // fails as a number.
        std::string value = word.value;
        if (mp3 && !value.empty() && AsciiLower(value[0]) == 'v') value.erase(0, 1);
        const SettingRule* rule = FindSettingRule(fields.quality);
        const auto quality = ParseInt32(value);
        if (!quality || RuleRefusal(*rule, *quality)) {
            return set.Fail(mp3 ? "expected an MP3 VBR quality from V0 (best) to V9, or 0 to 9"
                                : "expected an OGG quality, a whole number from -1 to 10 "
                                  "(10 best)");
        }
        return set.Set(fields.quality, value) && set.Set(fields.qualityMode, "1") &&
               set.SetAutoOff(fields.autoParam);
    }
    if (option == "--rate") {
        if (!fields.sampleRate) {
            return set.Fail(TargetsHave(fields, "no sample rate of their own (always 48000 Hz)"));
        }
        // The scale is 1, as the rate is stored in Hz as typed.
        return set.SetScaled(fields.sampleRate, 1, "Hz") && set.SetAutoOff(fields.autoParam);
    }
    if (option == "--channels") {
        if (word.value != "1" && word.value != "2") return set.Fail("expected 1 or 2");
        std::string value = word.value;
        if (targetFormat == FORMAT_MP3) {
            // MP3 stores a channel mode and not a count. "2" keeps plain stereo if the settings
            // already have it and turns mono into joint stereo, so the result depends on the
            // settings before this call.
            const bool keepStereo = word.value == "2" && settings.MP3ChannelMode == MP3_STEREO;
            value = std::to_string(word.value == "1" ? MP3_MONO
                                   : keepStereo      ? MP3_STEREO
                                                     : MP3_JOINT_STEREO);
        }
        return set.Set(fields.channels, value) && set.SetAutoOff(fields.autoParam);
    }
    if (option == "--bits") {
        if (!fields.bits) return set.Fail(TargetsHave(fields, "no sample width"));
        // Each target takes the widths of its own setting's list; "float" is a WAV width.
        const SettingRule* rule = FindSettingRule(fields.bits);
        // The setting is a number, so "float" is swapped for its stored number before the check. A
        // target whose list lacks that number refuses it like a wrong width.
        const std::string value =
            word.value == "float" ? std::to_string(kWavFloatSamples) : word.value;
        const auto bits = ParseInt32(value);
        if (!bits || RuleRefusal(*rule, *bits)) {
            // Built from the rule's own list, so the message follows the target; the number for
            // float is turned back into the word.
            std::string allowed;
            for (int32_t choice : rule->choices) {
                allowed +=
                    (allowed.empty() ? "" : ", ") +
                    (choice == kWavFloatSamples ? std::string("float") : std::to_string(choice));
            }
            return set.Fail("expected one of " + allowed + " (bits)");
        }
        return set.Set(fields.bits, value) && set.SetAutoOff(fields.autoParam);
    }
    if (option == "--compression") {
        if (!fields.compression) return set.Fail(TargetsHave(fields, "no compression level"));
        const SettingRule* rule = FindSettingRule(fields.compression);
        const auto level = ParseInt32(word.value);
        if (!level || RuleRefusal(*rule, *level)) {
            return set.Fail("expected a compression level from 0 (fastest) to 8 (smallest)");
        }
        // Unlike the rate or the sample width, the compression level leaves Auto as it is.
        return set.Set(fields.compression, word.value);
    }
    if (option == "--id3v2") {
        if (!fields.id3v2Version) return set.Fail("only MP3 targets have an ID3v2 tag");
        if (word.value != "3" && word.value != "4") return set.Fail("expected 3 or 4");
        return set.Set(fields.id3v2Version, word.value);
    }
    // These must be caught before ApplyTagOption, which would record them as fixed tag parts and
    // refuse targets without a tag.
    if (option == "--replaygain" || option == "--album-gains" || option == "--normalize" ||
        option == "--true-peak") {
        return ApplyLoudnessOption(set, word);
    }
    if (option == "--level") {
        return set.Set(fields.level, word.value) && set.Set(fields.amplify, "1");
    }
    return ApplyTagOption(set, fields, word, tagChoice);
}

}  // namespace sonalto::cli
