/*
 * Turns the words of the command line into an Arguments value or one error text, and supplies the
 * help text. ParseArguments picks the command from the first word and hands a WordReader to that
 * command's parser, which pulls words one at a time: paths are collected, while options pass
 * KnownOption and then a chain of name tests. ReadSettingsOption serves both convert and settings,
 * and records its options in order without applying them. Options and paths may be mixed, so
 * checks on combinations wait until the last word is read. The first failure sets the error and
 * ends the parsing.
 */
#include "cli/cli_args.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "base/ascii_case.h"
#include "base/format_code.h"
#include "base/format_table.h"
#include "cli/option_table.h"
#include "settings/app_settings.h"
#include "settings/option_codes.h"

namespace sonalto::cli {
namespace {

// More workers than this only add memory: each holds its own decoder and encoder.

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    // Changes ASCII letters only, which is enough for the fixed words it is compared with and does
    // not depend on the locale.
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Walks the words after the command name. Options take their value as the next word or after
// '=' ("--to ogg", "--to=ogg"); "--" ends the options, so a path may start with '-'.
class WordReader {
  public:
    // Keeps references to both arguments, so the word list and the error text must outlive the
    // reader.
    WordReader(const std::vector<std::string>& args, std::string& error)
        : args_(args), error_(error) {}

    // Moves to the next path or option and returns false at the end of the words. An option's
    // value is not skipped here: the caller must fetch it with Value or ValueMaybeEmpty, or else
    // the value comes back from the next call as a path or an option of its own.
    bool Next() {
        // The rest of a bundle comes before the next word, so "-qn a.wav" yields "-q", "-n" and
        // then the path.
        if (!bundled_.empty()) return NextBundled();
        // Advancing before reading steps over args_[0], the command name, on the first call.
        if (++at_ >= args_.size()) return false;
        const std::string& word = args_[at_];
        name_ = word;
        inlineValue_.reset();
        // A lone "-" is a path by this test, since an option needs at least one character after
        // the dash. After "--" every further word is a path, whatever it starts with.
        isOption_ = !optionsEnded_ && word.size() > 1 && word[0] == '-';
        if (isOption_ && word == "--") {
            optionsEnded_ = true;
            // The "--" itself is not reported. The call goes only one level deep, because with
            // optionsEnded_ set a second "--" is an ordinary path.
            return Next();
        }
        const std::size_t equals = word.find('=');
        if (isOption_ && word.starts_with("--") && equals != std::string::npos) {
            // Splits at the first '=' so that the value may hold others:
            // "--set=ID3Tag.title=Intro" gives the name "--set" and the value
            // "ID3Tag.title=Intro". Without "--" in front, a word is not split here.
            name_ = word.substr(0, equals);
            inlineValue_ = word.substr(equals + 1);
        } else if (isOption_ && word.size() > 2 && word[1] != '-') {
            // "-q" has two characters and does not come here; its name is already right. "-qn"
            // leaves "qn" to be taken apart letter by letter.
            bundled_ = word.substr(1);
            return NextBundled();
        }
        return true;
    }

    bool isOption() const { return isOption_; }
    // The reference stays good, and its text unchanged, until Next is called again; fetching a
    // value does not touch it. The option readers rely on this when they name the option in a
    // message after reading its value.
    const std::string& name() const { return name_; }
    // The word at the current position. Once a value has been taken from the next word, that is
    // the value and no longer the option, so messages about options use name() instead.
    const std::string& word() const { return args_[at_]; }

    // The option's value; nothing (with the error set) when it is missing or empty.
    std::optional<std::string> Value(std::string_view what) {
        std::string value;
        if (inlineValue_) {
            value = *inlineValue_;
        } else if (at_ + 1 < args_.size()) {
            // Takes the next word whatever it looks like, even with a dash in front. Negative
            // values need this: "--normalize -18" and "--quality -1" would otherwise be read as
            // options without a value.
            value = args_[++at_];
        } else {
            return Fail("option " + Quoted(name_) + " needs " + std::string(what));
        }
        // Catches both "--out=" and an empty word after "--out". The message is the same as for a
        // missing value, since the user has to supply the same thing.
        if (value.empty()) return Fail("option " + Quoted(name_) + " needs " + std::string(what));
        return value;
    }

    // The same, but an empty value is taken.
    std::optional<std::string> ValueMaybeEmpty(std::string_view what) {
        // Being set is what counts here, not the content: "--title=" gives an empty text, while a
        // "--title" at the very end of the line still fails below.
        if (inlineValue_) return *inlineValue_;
        if (at_ + 1 < args_.size()) return args_[++at_];
        return Fail("option " + Quoted(name_) + " needs " + std::string(what));
    }

    // A flag given a value ("--json=1") is refused rather than silently read as set.
    bool NoValue() {
        // Looks only at a value attached to the option itself. In "--json a.wav" the next word is
        // left alone and read as a path.
        if (!inlineValue_) return true;
        Fail("option " + Quoted(name_) + " takes no value");
        return false;
    }

    // Returns nullopt_t so that a parser can set the error and leave in one statement, whichever
    // optional it returns. A later call replaces the earlier text, so a caller that sees Value
    // fail must not call Fail again.
    std::nullopt_t Fail(std::string message) {
        error_ = std::move(message);
        return std::nullopt;
    }

  private:
    // Short options bundled in one word as getopt takes them: flags one after another ("-qn"),
    // and the first that takes a value takes the rest of the word ("-vj4", "-b192").
    bool NextBundled() {
        // Takes one letter off the front. For "-vj4" the first call gives "-v" and leaves "j4";
        // the second gives "-j" with the value "4" and leaves nothing.
        name_ = std::string{'-', bundled_.front()};
        inlineValue_.reset();
        isOption_ = true;
        // The option table decides whether the letter takes a value. A letter it does not know is
        // treated as a flag, so it reaches KnownOption under its own name and is refused there.
        const CliOption* option = FindCliOption(name_);
        // When the letter is the last of the word there is no rest to take, and Value falls back
        // on the next word: "-vj 4" means the same as "-vj4".
        if (option && !option->valueName.empty() && bundled_.size() > 1) {
            inlineValue_ = bundled_.substr(1);
            bundled_.clear();
        } else {
            bundled_.erase(0, 1);
        }
        return true;
    }

    const std::vector<std::string>& args_;
    std::string& error_;
    std::size_t at_ = 0;  // args_[0] is the command name
    std::string name_;
    // Nothing when the option came without an attached value, which is different from an attached
    // empty one.
    std::optional<std::string> inlineValue_;
    bool isOption_ = false;
    // Set by the first "--" and not cleared again.
    bool optionsEnded_ = false;
    std::string bundled_;  // short options of the current word still to be read
};

bool IsHelp(const std::string& word) {
    return word == "--help" || word == "-h";
}

std::optional<FormatCode> TargetFormatOf(std::string_view text) {
    const FormatInfo* target = FindTargetByWord(text);
    // No error is set here; the caller still has the text and words the message.
    if (target == nullptr) return std::nullopt;
    return target->code;
}

// "'--to ogg|mp3|wav'", as the messages name the option that is missing.
std::string ToOption() {
    return "'--to " + TargetWords("|") + "'";
}

// An option the table does not give `command` is refused before any branch reads it.
bool KnownOption(WordReader& words, unsigned command, std::string_view commandName) {
    // Also refuses an option that exists but belongs to another command, such as "--mirror" with
    // info. The parsers' own "unknown option" branches are then reached only by an option that the
    // table grants and no branch reads.
    if (FindCliOption(words.name(), command)) return true;
    words.Fail("unknown option " + Quoted(words.name()) + " for '" + std::string(commandName) +
               "'");
    return false;
}

std::optional<IfExists> IfExistsOf(std::string_view text) {
    // Accepts any letter case, so "Skip" and "SKIP" mean the same as "skip".
    const std::string lower = Lowercase(text);
    if (lower == "rename") return IfExists::Rename;
    if (lower == "overwrite") return IfExists::Overwrite;
    if (lower == "skip") return IfExists::Skip;
    if (lower == "newer") return IfExists::Newer;
    return std::nullopt;
}

// Plain options that set stored fields of the target format, by short and long name.
struct PlainOption {
    const char* shortName;  // or nullptr
    const char* longName;
    const char* what;  // what its value is, for "needs ..."
    bool emptyAllowed = false;
};
// A row here is enough for the option to be recorded, but KnownOption runs first, so the option
// must be in the option table for the command as well. The rows that allow an empty value are the
// tag texts, where an empty text means something; for a number or a choice it would be a mistake.
constexpr PlainOption kPlainOptions[] = {
    {"-b", "--bitrate", "a bit rate in kbit/s"},
    {nullptr, "--quality", "a quality (OGG -1 to 10, MP3 V0 to V9)"},
    {"-r", "--rate", "a sample rate in Hz"},
    {"-c", "--channels", "1 or 2"},
    {nullptr, "--bits", "a sample width (WAV 8, 16, 24, 32 or float, FLAC 16 or 24)"},
    {nullptr, "--compression", "a FLAC compression level, 0 to 8"},
    {nullptr, "--level", "a level in percent"},
    {nullptr, "--tag", "keep or none"},
    {nullptr, "--title", "a title", true},
    {nullptr, "--artist", "an artist", true},
    {nullptr, "--album", "an album", true},
    {nullptr, "--year", "a year", true},
    {nullptr, "--genre", "a genre name or number"},
    {nullptr, "--comment", "a comment", true},
    {nullptr, "--track", "a track number"},
    {nullptr, "--id3v2", "3 or 4"},
    {nullptr, "--replaygain", "keep, write or drop"},
    {nullptr, "--normalize", "a loudness in LUFS"},
    {nullptr, "--true-peak", "a true peak in dBTP"},
};

const PlainOption* FindPlainOption(const std::string& name) {
    for (const PlainOption& option : kPlainOptions) {
        // The short name is tested for null first, because comparing a std::string with a null
        // pointer is undefined.
        if (name == option.longName || (option.shortName && name == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

// Reads an option that says where the settings come from or changes one; false when the word
// is not one of them. `failed` is set on a usage error.
bool ReadSettingsOption(WordReader& words, SettingsSource& source,
                        std::optional<FormatCode>& targetFormat, bool& failed) {
    const std::string& name = words.name();
    // The result has two parts: the return value says whether the option belongs here, `failed`
    // whether reading it went wrong. A bad value of a known option therefore returns true with
    // `failed` set, which keeps the caller from trying its own options and replacing the message.
    failed = false;
    if (name == "--to") {
        const auto value = words.Value("a format (" + TargetWordList() + ")");
        const auto format = value ? TargetFormatOf(*value) : std::nullopt;
        // Writes a message only when a value was there but is not a known format. If the value was
        // missing, Value has already set the error.
        if (value && !format) {
            words.Fail("invalid value " + Quoted(*value) + " for '--to' (expected " +
                       TargetWordList() + ")");
        }
        failed = !format;
        // A repeated "--to" replaces the earlier one, so the last format on the line counts.
        if (format) targetFormat = *format;
    } else if (name == "--settings") {
        const auto value = words.Value("a FILE");
        failed = !value;
        if (value) source.settingsFile = *value;
    } else if (name == "--defaults") {
        failed = !words.NoValue();
        source.defaults = true;
    } else if (name == "--set") {
        const auto value = words.Value("NAME=VALUE");
        if (!value) {
            failed = true;
            return true;
        }
        // The first '=' ends the name, so a value may contain more of them. "OGGBitRate=96000"
        // gives the name "OGGBitRate" and the value "96000"; "=5" is refused for its empty name,
        // while "NAME=" is taken with an empty value.
        const std::size_t equals = value->find('=');
        if (equals == std::string::npos || equals == 0) {
            words.Fail("invalid value " + Quoted(*value) + " for '--set' (expected NAME=VALUE)");
            failed = true;
            return true;
        }
        // Words from "--set" and from the plain options go into one list in the order given.
        // Keeping them in separate lists would lose which of two settings of the same field came
        // last.
        source.words.push_back(
            SettingWord{"--set", value->substr(0, equals), value->substr(equals + 1)});
    } else if (name == "--album-gains") {
        // A switch among the plain options: it sets ReplayGainAlbum.
        failed = !words.NoValue();
        // Has no name part and a fixed value, as the switch itself takes none.
        source.words.push_back(SettingWord{"--album-gains", {}, "1"});
    } else if (const PlainOption* plain = FindPlainOption(name)) {
        // A tag text may be empty: "--comment ''" clears the comment.
        const auto value =
            plain->emptyAllowed ? words.ValueMaybeEmpty(plain->what) : words.Value(plain->what);
        failed = !value;
        // Stored under the long name, so "-b 192" and "--bitrate 192" leave the same word behind.
        // The value is still plain text: whether it suits the target format is not tested here.
        if (value) source.words.push_back(SettingWord{plain->longName, {}, *value});
    } else {
        // Not an error: the caller goes on to its own options, and nothing has been read or
        // changed.
        return false;
    }
    return true;
}

// "-j N": a number of files at once.
bool ReadJobs(WordReader& words, std::optional<int>& jobs) {
    const std::string& name = words.name();
    const auto value = words.Value("a number of jobs");
    if (!value) return false;
    // from_chars skips no blanks and takes no plus sign, so " 4" and "+4" are refused.
    int count = 0;
    const auto [end, failure] =
        std::from_chars(value->data(), value->data() + value->size(), count);
    // All four tests are needed: the error code catches "x" and numbers too large for int, the end
    // position catches "4x", and the last two catch 0, negative numbers and counts above the
    // limit. `jobs` stays as it was on failure.
    if (failure != std::errc() || end != value->data() + value->size() || count < 1 ||
        count > AppSettings::kMaxConvertJobs) {
        words.Fail("invalid value " + Quoted(*value) + " for '" + name +
                   "' (expected a whole number from 1 to " +
                   std::to_string(AppSettings::kMaxConvertJobs) + ")");
        return false;
    }
    jobs = count;
    return true;
}

// Reads one option of the convert command; false (with the error set) on a usage error.
bool ReadConvertOption(WordReader& words, ConvertOptions& convert) {
    const std::string& name = words.name();
    bool failed = false;
    // The shared settings options come first. When one of them matched, its result is final, and
    // the chain below must not see the name again.
    if (ReadSettingsOption(words, convert.settings, convert.targetFormat, failed)) {
        return !failed;
    }
    if (name == "--out") {
        const auto value = words.Value("a folder");
        if (!value) return false;
        convert.outputFolder = *value;
    } else if (name == "--if-exists") {
        const auto value = words.Value("rename, overwrite, skip or newer");
        if (!value) return false;
        // The option is stored only after the value is recognised, so a refused word leaves
        // convert.ifExists untouched.
        const auto option = IfExistsOf(*value);
        if (!option) {
            words.Fail("invalid value " + Quoted(*value) +
                       " for '--if-exists' (expected rename, overwrite, skip or newer)");
            return false;
        }
        convert.ifExists = *option;
    } else if (name == "--mirror") {
        if (!words.NoValue()) return false;
        convert.mirror = true;
    } else if (name == "--files-from" || name == "--relative-to" || name == "--manifest") {
        // The three options differ only in the wording of the message and in the field they fill;
        // both choices must name the options in step. A "-" for standard input is stored like any
        // other value.
        const auto value = words.Value(name == "--files-from"    ? "a FILE (- for standard input)"
                                       : name == "--relative-to" ? "a folder"
                                                                 : "a FILE");
        if (!value) return false;
        (name == "--files-from"    ? convert.filesFrom
         : name == "--relative-to" ? convert.relativeTo
                                   : convert.manifest) = *value;
    } else if (name == "--companions") {
        if (!words.NoValue()) return false;
        convert.companions = true;
    } else if (name == "--name") {
        // An empty pattern is taken because it has a meaning of its own: as the help says, it
        // keeps the source's name.
        const auto value = words.ValueMaybeEmpty("a name pattern");
        if (!value) return false;
        convert.namePattern = *value;
    } else if (name == "--all-pairs") {
        if (!words.NoValue()) return false;
        convert.allPairs = true;
    } else if (name == "--no-dither") {
        if (!words.NoValue()) return false;
        convert.noDither = true;
    } else if (name == "--verify" || name == "--no-verify") {
        if (!words.NoValue()) return false;
        // Both options write the same field, so the last one on the line wins. With neither, the
        // field is left alone.
        convert.verifyTargets = name == "--verify" ? VERIFY_ALL : VERIFY_NONE;
    } else if (name == "-j" || name == "--jobs") {
        // ReadJobs has set the error when it returns false, so its result is passed on directly.
        return ReadJobs(words, convert.jobs);
    } else if (name == "-q" || name == "--quiet") {
        if (!words.NoValue()) return false;
        convert.quiet = true;
    } else if (name == "-v" || name == "--verbose") {
        if (!words.NoValue()) return false;
        convert.verbose = true;
    } else if (name == "-n" || name == "--dry-run") {
        if (!words.NoValue()) return false;
        convert.dryRun = true;
    } else if (name == "--json") {
        if (!words.NoValue()) return false;
        convert.json = true;
    } else if (name == "-0" || name == "--null") {
        if (!words.NoValue()) return false;
        // Serves two purposes, as the help explains: it ends the printed lines with a NUL byte and
        // tells how the paths in a "--files-from" list are separated.
        convert.nulSeparated = true;
    } else {
        words.Fail("unknown option " + Quoted(name) + " for 'convert'");
        return false;
    }
    return true;
}

std::optional<Arguments> ParseInfo(WordReader& words, Arguments arguments) {
    // Refers to the parameter, which is this function's own copy and is also what gets returned,
    // so filling `info` fills the result.
    InfoOptions& info = arguments.info;
    while (words.Next()) {
        if (!words.isOption()) {
            info.paths.push_back(words.word());
        } else if (!KnownOption(words, kInfoCommand, "info")) {
            return std::nullopt;
        } else if (IsHelp(words.name())) {
            // Help wins at once and skips the checks after the loop, so "info --help" works
            // without a path. Mistakes before it on the line are still reported, because the words
            // are read in order.
            arguments.command = Command::Help;
            return arguments;
        } else if (words.name() == "--json") {
            if (!words.NoValue()) return std::nullopt;
            info.json = true;
        } else if (words.name() == "--list") {
            if (!words.NoValue()) return std::nullopt;
            info.list = true;
        } else if (words.name() == "-0" || words.name() == "--null") {
            if (!words.NoValue()) return std::nullopt;
            info.nulSeparated = true;
        } else {
            return words.Fail("unknown option " + Quoted(words.name()) + " for 'info'");
        }
    }
    // These checks wait for the end of the line, since "--json --list" and "--list --json" must
    // give the same answer. When several apply, the first one is reported.
    if (info.paths.empty()) return words.Fail("'info' needs at least one PATH");
    if (info.json && info.list) return words.Fail("'--json' and '--list' cannot be combined");
    if (info.nulSeparated && !info.list) return words.Fail("'-0' with 'info' needs '--list'");
    return arguments;
}

std::optional<Arguments> ParseLoudness(WordReader& words, Arguments arguments) {
    LoudnessOptions& loudness = arguments.loudness;
    while (words.Next()) {
        if (!words.isOption()) {
            loudness.paths.push_back(words.word());
        } else if (!KnownOption(words, kLoudnessCommand, "loudness")) {
            return std::nullopt;
        } else if (IsHelp(words.name())) {
            arguments.command = Command::Help;
            return arguments;
        } else if (words.name() == "--json") {
            if (!words.NoValue()) return std::nullopt;
            loudness.json = true;
        } else if (words.name() == "--album") {
            if (!words.NoValue()) return std::nullopt;
            loudness.album = true;
        } else if (words.name() == "-j" || words.name() == "--jobs") {
            // On failure ReadJobs has already worded the error.
            if (!ReadJobs(words, loudness.jobs)) return std::nullopt;
        } else {
            return words.Fail("unknown option " + Quoted(words.name()) + " for 'loudness'");
        }
    }
    // Checked after the loop, so that help requested without a path has already returned.
    if (loudness.paths.empty()) return words.Fail("'loudness' needs at least one PATH");
    return arguments;
}

bool UsesPlainOptions(const SettingsSource& source) {
    for (const SettingWord& word : source.words) {
        // Everything recorded under another option than "--set" counts as plain, and that includes
        // "--album-gains".
        if (word.option != "--set") return true;
    }
    return false;
}

std::optional<Arguments> ParseConvert(WordReader& words, Arguments arguments) {
    ConvertOptions& convert = arguments.convert;
    while (words.Next()) {
        if (!words.isOption()) {
            // Paths keep the order in which they were given, wherever options stand between them.
            convert.paths.push_back(words.word());
            continue;
        }
        if (!KnownOption(words, kConvertCommand, "convert")) return std::nullopt;
        // Must come before ReadConvertOption, which has no branch for help and would report it as
        // an unknown option.
        if (IsHelp(words.name())) {
            arguments.command = Command::Help;
            return arguments;
        }
        if (!ReadConvertOption(words, convert)) return std::nullopt;
    }
    // From here on the rules cover the line as a whole. The format comes first, so a bare
    // "convert" complains about the missing "--to" and not about the missing path.
    if (!convert.targetFormat) return words.Fail("'convert' needs " + ToOption());
    // A list given by "--files-from" can stand in for the paths; whether it names any file is not
    // known at this point.
    if (convert.paths.empty() && !convert.filesFrom) {
        return words.Fail("'convert' needs at least one PATH");
    }
    // Mirroring rebuilds folders below the output folder, so without one there is no place to
    // build them.
    if (convert.mirror && !convert.outputFolder) {
        return words.Fail("'--mirror' needs '--out DIR'");
    }
    if (convert.companions && !convert.outputFolder) {
        return words.Fail("'--companions' needs '--out DIR'");
    }
    // Each asks for a different ending of the output lines, so the pair is refused rather than
    // letting one silently win.
    if (convert.json && convert.nulSeparated) {
        return words.Fail("'--json' and '-0' cannot be combined");
    }
    return arguments;
}

std::optional<Arguments> ParseSettings(WordReader& words, Arguments arguments) {
    SettingsCommandOptions& options = arguments.settings;
    while (words.Next()) {
        if (!words.isOption()) {
            // Unlike the other commands, settings works on no files, so the first path already
            // ends the parsing. The message quotes it to show which word was taken for one.
            return words.Fail("'settings' takes no PATH (" + Quoted(words.word()) + ")");
        }
        if (!KnownOption(words, kSettingsCommand, "settings")) return std::nullopt;
        if (IsHelp(words.name())) {
            arguments.command = Command::Help;
            return arguments;
        }
        bool failed = false;
        // The inner test looks only at `failed`, because a successful settings option needs
        // nothing more. The json switch is tried only when the name was not a settings option.
        if (ReadSettingsOption(words, options.settings, options.targetFormat, failed)) {
            if (failed) return std::nullopt;
        } else if (words.name() == "--json") {
            if (!words.NoValue()) return std::nullopt;
            options.json = true;
        } else {
            return words.Fail("unknown option " + Quoted(words.name()) + " for 'settings'");
        }
    }
    // "--set" names a stored field directly and works without a format. "--bitrate" and its like
    // set fields of the target format, so it has to be known which one is meant. ParseConvert
    // needs no such check, as it demands a format in any case.
    if (UsesPlainOptions(options.settings) && !options.targetFormat) {
        return words.Fail("the plain options need " + ToOption());
    }
    return arguments;
}

}  // namespace

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    Arguments arguments;
    // `args` starts with the command and does not hold the program's name, so an empty list means
    // that nothing was typed after it. front() below needs at least one word.
    if (args.empty()) {
        error = "missing command";
        return std::nullopt;
    }
    const std::string& first = args.front();
    // Help and version are settled by the first word alone; whatever follows is neither read nor
    // checked.
    if (IsHelp(first)) {
        arguments.command = Command::Help;
        return arguments;
    }
    if (first == "--version") {
        arguments.command = Command::Version;
        return arguments;
    }
    // Starts on the command word, so the first Next gives the word after it. It writes its
    // messages straight into the caller's `error`.
    WordReader reader(args, error);
    if (first == "info") {
        arguments.command = Command::Info;
        return ParseInfo(reader, std::move(arguments));
    }
    if (first == "settings") {
        arguments.command = Command::Settings;
        return ParseSettings(reader, std::move(arguments));
    }
    if (first == "verify") {
        arguments.command = Command::Verify;
        // Verify takes manifests and a request for help, so its words are read right here instead
        // of in a parser of its own.
        while (reader.Next()) {
            if (!reader.isOption()) {
                arguments.manifests.push_back(reader.word());
            } else if (!KnownOption(reader, kVerifyCommand, "verify")) {
                return std::nullopt;
            } else if (IsHelp(reader.name())) {
                arguments.command = Command::Help;
                return arguments;
            }
        }
        // Placed after the loop for the same reason as in the other commands: "verify --help"
        // needs no manifest.
        if (arguments.manifests.empty()) return reader.Fail("'verify' needs at least one MANIFEST");
        return arguments;
    }
    if (first == "loudness") {
        arguments.command = Command::Loudness;
        return ParseLoudness(reader, std::move(arguments));
    }
    if (first == "convert") {
        arguments.command = Command::Convert;
        return ParseConvert(reader, std::move(arguments));
    }
    // The leading dash only chooses the wording: "--json" typed before a command is called an
    // option, "convrt" a command.
    error = (first.starts_with("-") ? "unknown option " : "unknown command ") + Quoted(first);
    return std::nullopt;
}

namespace {

// The help with "@TARGETS@" for the targets' words as "ogg|mp3|wav" and "@TARGET_LIST@" for
// them as "ogg, mp3 or wav".
const char* UsageTemplate() {
    // Apart from the two marks this is fixed text and not built from the option table, so a new or
    // changed option has to be described here by hand. Backslashes are doubled for C++: "\\t" in
    // the text prints as \t, which is how an escaped tab looks in the output.
    return "Usage: sonaltix-cli info [--json] PATH...\n"
           "       sonaltix-cli info --list [-0] PATH...\n"
           "       sonaltix-cli convert --to @TARGETS@ [options] PATH...\n"
           "       sonaltix-cli settings [--json] [settings options]\n"
           "       sonaltix-cli loudness [--album] [--json] [-j N] PATH...\n"
           "       sonaltix-cli verify MANIFEST...\n"
           "       sonaltix-cli -h | --help | --version\n"
           "\n"
           "Converts audio files to OGG Vorbis, MP3, WAV, FLAC and Opus.\n"
           "Sources read: OGG Vorbis (.ogg), MP3 (.mp3), WAV and RF64 (.wav), FLAC (.flac),\n"
           "Opus (.opus), Ogg audio holding Vorbis, Opus or FLAC (.oga, .ogg), AIFF and\n"
           "AIFF-C (.aif, .aiff, .aifc) and Wave64 (.w64).\n"
           "\n"
           "info      Shows each file's name, length, bit rate, frequency and channels,\n"
           "          tab-separated, one line per file; a folder stands for the audio\n"
           "          files in it and its subfolders.\n"
           "  --json      one JSON array with an object per file instead\n"
           "  --list      only the path of each audio file, as convert gathers them,\n"
           "              without reading them (a list of work for a scheduler)\n"
           "  -0, --null  with --list: end each path with a NUL byte\n"
           "\n"
           "convert   Converts files, and the audio files found in folders and\n"
           "          their subfolders (never those in the --out folder). Prints one line\n"
           "          per file: SOURCE<tab>STATUS<tab>TARGET, and <tab>REASON when it failed.\n"
           "          In these lines (and info's) a backslash, tab, newline or carriage\n"
           "          return of a field is written \\\\, \\t, \\n or \\r. JSON is valid UTF-8:\n"
           "          a path that is not gets U+FFFD for each stray byte and its exact\n"
           "          bytes in base64 beside it (pathBase64, sourceBase64, targetBase64).\n"
           "  --to FORMAT            target format: @TARGET_LIST@ (required)\n"
           "  --out DIR              write the targets into DIR\n"
           "  --mirror               with --out: recreate each source's folder relative to\n"
           "                         the folder argument it was found under; a file\n"
           "                         argument goes straight into DIR\n"
           "  --companions           with --out: copy each source folder's cover pictures\n"
           "                         (the stored CompanionNames) once into each target\n"
           "                         folder; --if-exists applies to them too\n"
           "  --files-from FILE      also convert the paths FILE lists, one a line (each\n"
           "                         ended by a NUL byte with -0); - reads standard input\n"
           "  --relative-to DIR      take every source's folder relative to DIR, for\n"
           "                         --mirror and {folder}: a part of a tree given file by\n"
           "                         file keeps its folders as the whole tree would\n"
           "  --manifest FILE        append a JSON line per file to FILE (source, size and\n"
           "                         time, target, size, status, settings digest); with\n"
           "                         --if-exists skip or newer, a source FILE lists as done\n"
           "                         with the same settings is skipped without being read\n"
           "  --name PATTERN         name each target, and the folders above it, from its\n"
           "                         source's tags, e.g. '{artist}/{album}/{track:02} {title}'\n"
           "                         (fields: artist albumartist album title track disc\n"
           "                         year genre composer filename ext folder; {a|b|Text}\n"
           "                         falls back on b, then Text); '' keeps the source's name\n"
           "  --if-exists rename|overwrite|skip|newer\n"
           "                         what to do when a target exists: a new name (the\n"
           "                         default of the window), replace it, keep it (counts as\n"
           "                         done), or replace it only when the source is newer\n"
           "  --all-pairs            also convert between WAV and MP3\n"
           "  --no-dither            where a wider source loses bits (24-bit or float to a\n"
           "                         16- or 8-bit target), round plainly instead of adding\n"
           "                         TPDF dither first (the Dither setting)\n"
           "  --verify, --no-verify  decode every target again and compare it with what\n"
           "                         was written before putting it in place, or none\n"
           "                         (default: the VerifyTargets setting, WAV targets)\n"
           "  -n, --dry-run          print the lines a real run would print (the target\n"
           "                         chosen, skips, refusals) without writing anything\n"
           "  -j, --jobs N           convert N files at once (default: one per processor\n"
           "                         core it may use, after taskset and a CPU quota);\n"
           "                         lines still come out in the files' order\n"
           "  --json                 one JSON object per line: source, status, statusText,\n"
           "                         target, reason, warnings, audioSeconds, seconds\n"
           "  -0, --null             end each line with a NUL byte instead of a newline\n"
           "  -v, --verbose          also print each file's warnings on standard error\n"
           "  -q, --quiet            no progress display, notices or summary on standard\n"
           "                         error\n"
           "\n"
           "Settings (convert and settings). Without --defaults or --settings, the window's\n"
           "saved settings are read (~/.config/Quillmere/Tonedeck.conf); they are never\n"
           "written. Settings options apply in command-line order.\n"
           "  --defaults             start from the built-in defaults, not the window's\n"
           "                         settings, so a script runs the same whatever the\n"
           "                         window holds\n"
           "  --settings FILE        start from this INI file ([Options] group) instead\n"
           "  --set NAME=VALUE       set one stored value by name (any letter case), e.g.\n"
           "                         OGGBitRate=96000 (bit/s) or ID3Tag.title=Intro; it sets\n"
           "                         exactly that field, and a value the field does not take\n"
           "                         is refused; 'sonaltix-cli settings' lists every name\n"
           "  -b, --bitrate KBPS     bit rate in kbit/s (OGG, MP3; Opus 6 to 256, its\n"
           "                         Auto mode 64 a channel; OpusRateControl vbr,\n"
           "                         constrained vbr or cbr, OpusComplexity and\n"
           "                         OpusApplication audio or voice through --set)\n"
           "  --quality Q            quality instead of a bit rate: OGG -1 to 10 (10 best),\n"
           "                         MP3 VBR V0 (best) to V9, also written 0 to 9\n"
           "  -r, --rate HZ          sample rate in Hz (Opus: always 48000, resampled)\n"
           "  -c, --channels 1|2     channels (MP3: mono, or stereo)\n"
           "  --bits BITS            sample width: WAV 8, 16, 24, 32 (integer bits) or float\n"
           "                         (32-bit float); FLAC 16 or 24\n"
           "      These five turn the target's Auto mode off: its bit rate or quality,\n"
           "      rate and channels then all come from the settings (see 'settings').\n"
           "  --compression 0-8      FLAC compression, 0 (fastest) to 8 (smallest);\n"
           "                         default 5; Auto mode stays as it is\n"
           "  --level PERCENT        change the level, 10 to 3000 (100: unchanged)\n"
           "  --tag keep|none        carry the source's tags over, or write none (OGG,\n"
           "                         MP3, FLAC, Opus); of a source's ID3v2 tag at most\n"
           "                         4096 frames are read, 1 MiB a frame, 16 MiB a picture\n"
           "                         and 32 MiB in all once expanded (the rest is left out\n"
           "                         with a warning)\n"
           "  --title, --artist, --album, --year, --comment TEXT, --genre NAME|NUMBER,\n"
           "  --track N              write this fixed tag instead of the source's; --title\n"
           "                         also stops taking the title from the file name, --track\n"
           "                         marks the track present (0: no track)\n"
           "  --id3v2 3|4            version of an MP3 target's ID3v2 tag: 4 (UTF-8), or 3\n"
           "                         for players that read only version 2.3\n"
           "  --replaygain keep|write|drop\n"
           "                         ReplayGain 2.0 fields of OGG, MP3 and FLAC targets\n"
           "                         (Opus: R128 gains to -23 LUFS): the source's, moved by\n"
           "                         any level change (the default); measured on what the\n"
           "                         target holds (reference -18 LUFS); or none\n"
           "  --album-gains          with write or --normalize: album gains too; an album\n"
           "                         is the files of one folder in the batch\n"
           "  --normalize LUFS       bring each file (with --album-gains, each album) to\n"
           "                         this loudness, -40 to -5 (e.g. -18, -16, -14)\n"
           "  --true-peak DBTP       the true peak a normalised target stays under, -9 to 0\n"
           "                         (default -1); a gain lowered for it is a warning\n"
           "\n"
           "verify    Checks every target the manifests (convert --manifest) list as done:\n"
           "          still there, of its size and with the bytes it had (a digest). One\n"
           "          line per target, TARGET<tab>OK or TARGET<tab>FAILED<tab>REASON.\n"
           "\n"
           "loudness  Measures each file as it is (EBU R128: integrated loudness, loudness\n"
           "          range, true peak) and prints PATH, LUFS, LU, dBTP, the ReplayGain 2.0\n"
           "          track gain (to -18 LUFS) and peak, tab-separated; writes nothing.\n"
           "  --album     also the album gain and peak; an album is the files of one folder\n"
           "  --json      one JSON object per line: path, loudness, range, truePeak,\n"
           "              trackGain, trackPeak (linear), with --album albumGain, albumPeak\n"
           "  -j, --jobs N  measure N files at once (default: one per processor core)\n"
           "\n"
           "settings  Prints every stored name with the value in force, its unit, the\n"
           "          values it takes and its meaning, one tab-separated line each\n"
           "          (--json: one object keyed by name). --to FORMAT lets the plain\n"
           "          options above show their effect.\n"
           "\n"
           "-h, --help prints this text, also after a command; --version the version, the\n"
           "licence and the codec libraries in use. Short options may be bundled: -qn, -vj4.\n"
           "\n"
           "Ctrl+C, SIGTERM and SIGHUP stop the files being converted (their partial targets\n"
           "are removed). A summary line ends the run on standard error.\n"
           "\n"
           "Exit status: 0 when every file was probed, or converted or skipped because its\n"
           "target exists; 1 when one was not; 2 on a usage error or a refused setting;\n"
           "128 + the signal's number when interrupted (130 Ctrl+C, 129 SIGHUP, 143 SIGTERM).\n";
}

}  // namespace

const char* UsageText() {
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and later calls cost nothing. The language guarantees that several threads calling at once
    // still build it a single time.
    static const std::string text = [] {
        std::string filled = UsageTemplate();
        const auto fill = [&filled](std::string_view mark, const std::string& words) {
            const std::size_t at = filled.find(mark);
            // Replaces the first occurrence only, which suffices while each mark stands once in
            // the template; a second use of a mark would be printed as it is. If a mark is absent,
            // the text stays unchanged, where replace at npos would throw.
            if (at != std::string::npos) filled.replace(at, mark.size(), words);
        };
        // The order of the two calls does not matter, as neither mark is contained in the other.
        // Taking the words from the format table's helpers keeps the help in step with the formats
        // that "--to" names in its messages.
        fill("@TARGETS@", TargetWords("|"));
        fill("@TARGET_LIST@", TargetWordList());
        return filled;
    }();
    return text.c_str();
}

}  // namespace sonalto::cli
