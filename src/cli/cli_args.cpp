#include "cli/cli_args.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "base/ascii_case.h"
#include "base/format_code.h"
#include "settings/option_codes.h"

namespace sonalto::cli {
namespace {

// More workers than this only add memory: each holds its own decoder and encoder.
constexpr int kMaxJobs = 64;

std::string Lowercase(std::string_view text) {
    std::string lower(text);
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
    WordReader(const std::vector<std::string>& args, std::string& error)
        : args_(args), error_(error) {}

    bool Next() {
        if (++at_ >= args_.size()) return false;
        const std::string& word = args_[at_];
        name_ = word;
        inlineValue_.reset();
        isOption_ = !optionsEnded_ && word.size() > 1 && word[0] == '-';
        if (isOption_ && word == "--") {
            optionsEnded_ = true;
            return Next();
        }
        const std::size_t equals = word.find('=');
        if (isOption_ && word.starts_with("--") && equals != std::string::npos) {
            name_ = word.substr(0, equals);
            inlineValue_ = word.substr(equals + 1);
        }
        return true;
    }

    bool isOption() const { return isOption_; }
    const std::string& name() const { return name_; }
    const std::string& word() const { return args_[at_]; }

    // The option's value; nothing (with the error set) when it is missing or empty.
    std::optional<std::string> Value(std::string_view what) {
        std::string value;
        if (inlineValue_) {
            value = *inlineValue_;
        } else if (at_ + 1 < args_.size()) {
            value = args_[++at_];
        } else {
            return Fail("option " + Quoted(name_) + " needs " + std::string(what));
        }
        if (value.empty()) return Fail("option " + Quoted(name_) + " needs " + std::string(what));
        return value;
    }

    // A flag given a value ("--json=1") is refused rather than silently read as set.
    bool NoValue() {
        if (!inlineValue_) return true;
        Fail("option " + Quoted(name_) + " takes no value");
        return false;
    }

    std::nullopt_t Fail(std::string message) {
        error_ = std::move(message);
        return std::nullopt;
    }

  private:
    const std::vector<std::string>& args_;
    std::string& error_;
    std::size_t at_ = 0;  // args_[0] is the command name
    std::string name_;
    std::optional<std::string> inlineValue_;
    bool isOption_ = false;
    bool optionsEnded_ = false;
};

bool IsHelp(const std::string& word) {
    return word == "--help" || word == "-h";
}

std::optional<FormatCode> TargetFormatOf(std::string_view text) {
    const std::string lower = Lowercase(text);
    if (lower == "ogg") return FORMAT_OGG;
    if (lower == "mp3") return FORMAT_MP3;
    if (lower == "wav") return FORMAT_WAV;
    return std::nullopt;
}

std::optional<int32_t> TargetExistsOptOf(std::string_view text) {
    const std::string lower = Lowercase(text);
    if (lower == "rename") return TARGET_EXISTS_RENAME;
    if (lower == "overwrite") return TARGET_EXISTS_OVERWRITE;
    if (lower == "skip") return TARGET_EXISTS_SKIP;
    return std::nullopt;
}

std::optional<Arguments> ParseInfo(WordReader& words, Arguments arguments) {
    InfoOptions& info = arguments.info;
    while (words.Next()) {
        if (!words.isOption()) {
            info.paths.push_back(words.word());
        } else if (IsHelp(words.name())) {
            arguments.command = Command::Help;
            return arguments;
        } else if (words.name() == "--json") {
            if (!words.NoValue()) return std::nullopt;
            info.json = true;
        } else {
            return words.Fail("unknown option " + Quoted(words.name()) + " for 'info'");
        }
    }
    if (info.paths.empty()) return words.Fail("'info' needs at least one PATH");
    return arguments;
}

// Reads one option of the convert command; false (with the error set) on a usage error.
bool ReadConvertOption(WordReader& words, ConvertOptions& convert) {
    const std::string& name = words.name();
    if (name == "--to") {
        const auto value = words.Value("a format (ogg, mp3 or wav)");
        if (!value) return false;
        const auto format = TargetFormatOf(*value);
        if (!format) {
            words.Fail("invalid value " + Quoted(*value) +
                       " for '--to' (expected ogg, mp3 or wav)");
            return false;
        }
        convert.targetFormat = *format;
    } else if (name == "--settings") {
        const auto value = words.Value("a FILE");
        if (!value) return false;
        convert.settingsFile = *value;
    } else if (name == "--set") {
        const auto value = words.Value("NAME=VALUE");
        if (!value) return false;
        const std::size_t equals = value->find('=');
        if (equals == std::string::npos || equals == 0) {
            words.Fail("invalid value " + Quoted(*value) + " for '--set' (expected NAME=VALUE)");
            return false;
        }
        convert.storedValues.emplace_back(value->substr(0, equals), value->substr(equals + 1));
    } else if (name == "--out") {
        const auto value = words.Value("a folder");
        if (!value) return false;
        convert.outputFolder = *value;
    } else if (name == "--if-exists") {
        const auto value = words.Value("rename, overwrite or skip");
        if (!value) return false;
        const auto option = TargetExistsOptOf(*value);
        if (!option) {
            words.Fail("invalid value " + Quoted(*value) +
                       " for '--if-exists' (expected rename, overwrite or skip)");
            return false;
        }
        convert.targetExistsOpt = *option;
    } else if (name == "--mirror") {
        if (!words.NoValue()) return false;
        convert.mirror = true;
    } else if (name == "--all-pairs") {
        if (!words.NoValue()) return false;
        convert.allPairs = true;
    } else if (name == "-j" || name == "--jobs") {
        const auto value = words.Value("a number of jobs");
        if (!value) return false;
        int jobs = 0;
        const auto [end, failure] =
            std::from_chars(value->data(), value->data() + value->size(), jobs);
        if (failure != std::errc() || end != value->data() + value->size() || jobs < 1 ||
            jobs > kMaxJobs) {
            words.Fail("invalid value " + Quoted(*value) + " for '" + name +
                       "' (expected a whole number from 1 to " + std::to_string(kMaxJobs) + ")");
            return false;
        }
        convert.jobs = jobs;
    } else if (name == "-q" || name == "--quiet") {
        if (!words.NoValue()) return false;
        convert.quiet = true;
    } else {
        words.Fail("unknown option " + Quoted(name) + " for 'convert'");
        return false;
    }
    return true;
}

std::optional<Arguments> ParseConvert(WordReader& words, Arguments arguments) {
    ConvertOptions& convert = arguments.convert;
    while (words.Next()) {
        if (!words.isOption()) {
            convert.paths.push_back(words.word());
        } else if (IsHelp(words.name())) {
            arguments.command = Command::Help;
            return arguments;
        } else if (!ReadConvertOption(words, convert)) {
            return std::nullopt;
        }
    }
    if (!convert.targetFormat) return words.Fail("'convert' needs '--to ogg|mp3|wav'");
    if (convert.paths.empty()) return words.Fail("'convert' needs at least one PATH");
    return arguments;
}

}  // namespace

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    Arguments arguments;
    if (args.empty()) {
        error = "missing command";
        return std::nullopt;
    }
    const std::string& first = args.front();
    if (IsHelp(first)) {
        arguments.command = Command::Help;
        return arguments;
    }
    if (first == "--version") {
        arguments.command = Command::Version;
        return arguments;
    }
    WordReader reader(args, error);
    if (first == "info") {
        arguments.command = Command::Info;
        return ParseInfo(reader, std::move(arguments));
    }
    if (first == "convert") {
        arguments.command = Command::Convert;
        return ParseConvert(reader, std::move(arguments));
    }
    error = (first.starts_with("-") ? "unknown option " : "unknown command ") + Quoted(first);
    return std::nullopt;
}

const char* UsageText() {
    return "Usage: sonaltix-cli info [--json] PATH...\n"
           "       sonaltix-cli convert --to ogg|mp3|wav [options] PATH...\n"
           "       sonaltix-cli --help | --version\n"
           "\n"
           "Converts audio files between OGG Vorbis, MP3 and WAV.\n"
           "\n"
           "info      Shows each file's name, length, bit rate, frequency and channels,\n"
           "          tab-separated, one line per file.\n"
           "  --json      one JSON array with an object per PATH instead\n"
           "\n"
           "convert   Converts files, and the OGG, MP3 and WAV files found in folders and\n"
           "          their subfolders, with the saved settings of the window unless told\n"
           "          otherwise. Prints one line per file: SOURCE<tab>STATUS<tab>TARGET.\n"
           "  --to FORMAT            target format: ogg, mp3 or wav (required)\n"
           "  --settings FILE        read the settings from this INI file (never written)\n"
           "  --set NAME=VALUE       override one setting by its stored name, e.g.\n"
           "                         OGGBitRate=96000 or ID3Tag.title=Intro (repeatable)\n"
           "  --out DIR              write the targets into DIR\n"
           "  --mirror               recreate each source's folder path under DIR\n"
           "  --if-exists rename|overwrite|skip\n"
           "                         what to do when a target exists\n"
           "  --all-pairs            also convert between WAV and MP3\n"
           "  -j, --jobs N           convert N files at once (default: one per processor\n"
           "                         core); lines still come out in the files' order\n"
           "  -q, --quiet            no progress display and no notices on standard error\n"
           "\n"
           "Ctrl+C stops the files being converted (their partial targets are removed).\n"
           "\n"
           "Exit status: 0 when every file was probed or converted, 1 when one was not,\n"
           "2 on a usage error, 130 when interrupted.\n";
}

}  // namespace sonalto::cli
