/*
 * Keeps the command line's options and commands as constant tables and hands them out as read-only
 * spans. The two tables are tied by the CommandSet bits: an option row carries a mask of the
 * commands it belongs to, a command row carries one bit. Looking up an option walks the rows from
 * the top and takes the first that shares a bit with the caller's mask and has the name. The list
 * of target formats is not written here but drawn from the format table on the first call.
 */
#include "cli/option_table.h"

#include <vector>

#include "base/format_table.h"

namespace sonalto::cli {
namespace {

// 4 | 8 = 12. A row with this mask is found for convert as well as for settings, as the lookup
// asks for one shared bit and not for an equal mask.
constexpr unsigned kConvertAndSettings = kConvertCommand | kSettingsCommand;
// All six bits, 1 to 32, together 63. The --help row relies on it to be found before a command and
// after each one, so a new CommandSet bit has to be added here too.
constexpr unsigned kEveryCommand = kTopLevel | kInfoCommand | kConvertCommand | kSettingsCommand |
                                   kLoudnessCommand | kVerifyCommand;

// Options in the order --help shows them. The settings options belong to convert and settings.
constexpr CliOption kOptions[] = {
    {'h', "--help", "", kEveryCommand, ValueKind::None, "", "show the help"},
    {'\0', "--version", "", kTopLevel, ValueKind::None, "", "show the version and licence"},
    {'\0', "--json", "", kInfoCommand | kConvertCommand | kSettingsCommand | kLoudnessCommand,
     ValueKind::None, "", "print JSON"},
    // convert
    {'\0', "--out", "DIR", kConvertCommand, ValueKind::Folder, "", "write the targets into DIR"},
    {'\0', "--mirror", "", kConvertCommand, ValueKind::None, "",
     "recreate the source folders under DIR"},
    {'\0', "--verify", "", kConvertCommand, ValueKind::None, "",
     "check every target before it is put in place"},
    {'\0', "--no-verify", "", kConvertCommand, ValueKind::None, "", "check no target"},
    {'\0', "--companions", "", kConvertCommand, ValueKind::None, "",
     "copy cover pictures into the target folders"},
    {'\0', "--name", "PATTERN", kConvertCommand, ValueKind::Text, "",
     "name targets and folders from tags"},
    {'\0', "--files-from", "FILE", kConvertCommand, ValueKind::File, "",
     "also convert the paths FILE lists"},
    {'\0', "--relative-to", "DIR", kConvertCommand, ValueKind::Folder, "",
     "mirror folders relative to DIR"},
    {'\0', "--manifest", "FILE", kConvertCommand, ValueKind::File, "",
     "record each file in FILE, skip what it lists as done"},
    {'\0', "--if-exists", "WHAT", kConvertCommand, ValueKind::Choice, "rename overwrite skip newer",
     "what to do when a target exists"},
    {'\0', "--all-pairs", "", kConvertCommand, ValueKind::None, "",
     "also convert between WAV and MP3"},
    {'\0', "--no-dither", "", kConvertCommand, ValueKind::None, "",
     "round plainly where samples lose bits"},
    {'n', "--dry-run", "", kConvertCommand, ValueKind::None, "", "write nothing"},
    {'j', "--jobs", "N", kConvertCommand | kLoudnessCommand, ValueKind::Text, "",
     "convert or measure N files at once"},
    // loudness
    {'\0', "--album", "", kLoudnessCommand, ValueKind::None, "",
     "album gains too, an album being a folder's files"},
    {'0', "--null", "", kInfoCommand | kConvertCommand, ValueKind::None, "",
     "end lines with a NUL byte"},
    {'\0', "--list", "", kInfoCommand, ValueKind::None, "",
     "only list the audio files, without reading them"},
    {'v', "--verbose", "", kConvertCommand, ValueKind::None, "", "print warnings too"},
    {'q', "--quiet", "", kConvertCommand, ValueKind::None, "", "no progress or summary"},
    // settings, for convert and settings
    {'\0', "--to", "FORMAT", kConvertAndSettings, ValueKind::TargetFormat, "", "target format"},
    {'\0', "--defaults", "", kConvertAndSettings, ValueKind::None, "",
     "start from the built-in defaults"},
    {'\0', "--settings", "FILE", kConvertAndSettings, ValueKind::IniFile, "",
     "start from a settings file"},
    {'\0', "--set", "NAME=VALUE", kConvertAndSettings, ValueKind::Text, "", "set one stored value"},
    {'b', "--bitrate", "KBPS", kConvertAndSettings, ValueKind::Text, "", "bit rate in kbit/s"},
    {'\0', "--quality", "Q", kConvertAndSettings, ValueKind::Text, "",
     "quality instead of a bit rate"},
    {'r', "--rate", "HZ", kConvertAndSettings, ValueKind::Text, "", "sample rate in Hz"},
    {'c', "--channels", "1|2", kConvertAndSettings, ValueKind::Choice, "1 2", "channels"},
    // Every width of any target; each target takes its own (WAV 8, 16, 24, 32 or float; FLAC 16
    // or 24).
    {'\0', "--bits", "BITS", kConvertAndSettings, ValueKind::Choice, "8 16 24 32 float",
     "sample width (WAV: 8|16|24|32|float, FLAC: 16|24)"},
    {'\0', "--compression", "0-8", kConvertAndSettings, ValueKind::Text, "",
     "FLAC compression, 0 (fastest) to 8 (smallest)"},
    {'\0', "--level", "PERCENT", kConvertAndSettings, ValueKind::Text, "",
     "change the level in percent"},
    {'\0', "--tag", "keep|none", kConvertAndSettings, ValueKind::Choice, "keep none",
     "carry tags over or write none"},
    {'\0', "--title", "TEXT", kConvertAndSettings, ValueKind::Text, "", "fixed title"},
    {'\0', "--artist", "TEXT", kConvertAndSettings, ValueKind::Text, "", "fixed artist"},
    {'\0', "--album", "TEXT", kConvertAndSettings, ValueKind::Text, "", "fixed album"},
    {'\0', "--year", "TEXT", kConvertAndSettings, ValueKind::Text, "", "fixed year"},
    {'\0', "--comment", "TEXT", kConvertAndSettings, ValueKind::Text, "", "fixed comment"},
    {'\0', "--genre", "NAME|NUMBER", kConvertAndSettings, ValueKind::Text, "", "fixed genre"},
    {'\0', "--track", "N", kConvertAndSettings, ValueKind::Text, "", "fixed track number"},
    {'\0', "--id3v2", "3|4", kConvertAndSettings, ValueKind::Choice, "3 4",
     "ID3v2 version of MP3 targets"},
    {'\0', "--replaygain", "WHAT", kConvertAndSettings, ValueKind::Choice, "keep write drop",
     "ReplayGain fields of the targets"},
    {'\0', "--album-gains", "", kConvertAndSettings, ValueKind::None, "",
     "album gains too, an album being a folder's files"},
    {'\0', "--normalize", "LUFS", kConvertAndSettings, ValueKind::Text, "",
     "bring each file to this loudness"},
    {'\0', "--true-peak", "DBTP", kConvertAndSettings, ValueKind::Text, "",
     "the true peak a normalised target stays under"},
};

// Each bit is the one the option rows are masked with, so a command and its options stay matched
// through it. kTopLevel has no row, since it stands for the place before a command and not for a
// word the user types.
constexpr CliCommand kCommands[] = {
    {"info", kInfoCommand, true, "show each file's length, bit rate, frequency and channels"},
    {"convert", kConvertCommand, true, "convert files"},
    {"settings", kSettingsCommand, false, "print the settings in force"},
    {"loudness", kLoudnessCommand, true, "measure each file's loudness and ReplayGain"},
    {"verify", kVerifyCommand, true, "check the targets a manifest lists"},
};

}  // namespace

// A view of the static table, not a copy: it stays valid for the whole run, and so do pointers to
// its rows.
std::span<const CliOption> CliOptions() {
    return kOptions;
}

std::span<const CliCommand> CliCommands() {
    return kCommands;
}

// The list is built once, on the first call, and C++ makes that initialisation of a local static
// thread-safe. Nothing changes the vector afterwards, so spans handed out earlier stay valid. The
// names in it are views and hold no text of their own.
std::span<const TargetFormatName> TargetFormatNames() {
    // The targets of the format table, in its order.
    static const std::vector<TargetFormatName> names = [] {
        std::vector<TargetFormatName> targets;
        for (const FormatInfo& format : Formats()) {
            // A format not marked as a target is left out, so a caller that offers this list does
            // not offer it as a value of --to.
            if (format.target) targets.push_back(TargetFormatName{format.word, format.code});
        }
        return targets;
    }();
    return names;
}

// The order of the rows matters when a name has two of them. "--album" is a switch for loudness
// and takes a text for convert and settings. With kConvertCommand the loudness row is passed over,
// as 16 & 4 is 0, and the row with the text is found; with the default mask the loudness row comes
// first and is returned. A caller that knows its command should therefore pass it.
const CliOption* FindCliOption(std::string_view name, unsigned commands) {
    for (const CliOption& option : kOptions) {
        if ((option.commands & commands) == 0) continue;
        // The size is tested first, so name[1] is not read for a lone "-". "--" is no short
        // option, and neither is "-b192": a value attached to the letter has to be split off
        // before the call.
        const bool isShort = name.size() == 2 && name[0] == '-' && name[1] != '-';
        // Both comparisons are exact and mind the case, so "--bit" does not find "--bitrate". The
        // '0' of --null is the digit, so "-0" finds that row and not the rows whose '\0' means no
        // short name.
        if (name == option.longName || (isShort && option.shortName == name[1])) return &option;
    }
    return nullptr;
}

}  // namespace sonalto::cli
