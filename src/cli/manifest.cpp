/*
 * Keeps a line-based record of what a convert run did and reads it back to find work already done.
 * ManifestWriter appends a line per result, with the sizes, times and digests seen at that moment;
 * ManifestIndex parses such lines, keeps the last one for each source and compares it with the
 * files on disk. The two halves agree only through the key names and status words, so a change to
 * either must keep older lines readable. Both digests come from Fnv1a and HexDigest.
 */
#include "cli/manifest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <vector>

#include "base/file_queries.h"
#include "base/system_message.h"
#include "cli/json_text.h"
#include "cli/result_kind.h"
#include "settings/setting_rules.h"

namespace sonalto::cli {
namespace {

// Steady time, so a change of the system clock can neither hold back a flush nor bring it forward.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// 64-bit FNV-1a: a digest that finds a changed file or names a set of settings, not a guard
// against forgery.
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;

// Passing the last result as `hash` continues a digest, so hashing "a" and then "b" equals hashing
// "ab". Chunk sizes therefore do not affect the outcome.
uint64_t Fnv1a(std::string_view text, uint64_t hash = kFnvOffset) {
    for (const char c : text) {
        // Without the cast a signed char such as 0xE9 would be sign-extended and flip the upper 56
        // bits too, giving other digests on platforms where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// ManifestIndex::Read compares these words literally: renaming "converted" or "skipped" would make
// it treat finished files as not done.
const char* StatusWord(const FileResult& result) {
    switch (KindOf(result)) {
        case ResultKind::Converted:
            return "converted";
        case ResultKind::Skipped:
            return "skipped";
        case ResultKind::Failed:
            return "failed";
        case ResultKind::Cancelled:
            return "cancelled";
    }
    return "failed";
}

// U+20AC, for instance, takes the three-byte branch and becomes E2 82 AC: the top 4 bits, then 6
// and 6.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// A flat JSON object of strings and whole numbers, as the writer makes them; nothing for any
// other line. A \udcXX escape is the byte XX of a name that is not UTF-8, as JsonQuoted writes it.
class FlatObjectReader {
  public:
    explicit FlatObjectReader(std::string_view text) : text_(text) {}

    // Anything but a string or a whole number as a value, including a nested object, rejects the
    // whole line, and so does a line cut off before its closing brace. A repeated key keeps its
    // last value, and text after the closing brace is not looked at.
    std::optional<std::map<std::string, std::string>> Read() {
        std::map<std::string, std::string> values;
        Skip();
        if (!Take('{')) return std::nullopt;
        Skip();
        if (Take('}')) return values;
        while (true) {
            Skip();
            auto key = String();
            Skip();
            if (!key || !Take(':')) return std::nullopt;
            Skip();
            std::optional<std::string> value = Peek() == '"' ? String() : Number();
            if (!value) return std::nullopt;
            values[*key] = std::move(*value);
            Skip();
            if (Take('}')) return values;
            if (!Take(',')) return std::nullopt;
        }
    }

  private:
    // The NUL given at the end matches none of the characters the callers look for, so Take, Skip
    // and Number need no bounds check of their own.
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    void Skip() {
        while (Peek() == ' ' || Peek() == '\t') ++at_;
    }
    // Moves on only when all four characters are hex digits; "12g4" stops from_chars early and is
    // refused.
    std::optional<uint32_t> Hex4() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        uint32_t code = 0;
        const auto [end, fault] =
            std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
        if (fault != std::errc{} || end != text_.data() + at_ + 4) return std::nullopt;
        at_ += 4;
        return code;
    }
    // Returns the decoded text without its quotes, or nothing when the closing quote never comes.
    std::optional<std::string> String() {
        if (!Take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            const char escape = Peek();
            // May step past the end when the text stops at a backslash; the loop condition then
            // ends the reading and the string is refused.
            ++at_;
            switch (escape) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    auto code = Hex4();
                    if (!code) return std::nullopt;
                    // These codes stand for one raw byte: dcff gives the byte FF, not the encoding
                    // of a code point.
                    if (*code >= 0xdc80 && *code <= 0xdcff) {
                        out += static_cast<char>(*code - 0xdc00);
                    } else if (*code >= 0xd800 && *code < 0xdc00 && Take('\\') && Take('u')) {
                        auto low = Hex4();
                        if (!low) return std::nullopt;
                        // Joins a surrogate pair: d83d and de00 give 0x10000 + 0xF400 + 0x200,
                        // which is U+1F600.
                        AppendUtf8(out, 0x10000 + ((*code - 0xd800) << 10) + (*low - 0xdc00));
                    } else {
                        AppendUtf8(out, *code);
                    }
                    break;
                }
                default:
                    out += escape;
                    break;
            }
        }
        return std::nullopt;
    }
    // The number stays text until NumberOf converts it. A fraction is not accepted: 12.5 stops at
    // the dot, where Read then finds neither a comma nor a brace and gives up the line.
    std::optional<std::string> Number() {
        const std::size_t start = at_;
        if (Peek() == '-') ++at_;
        while (Peek() >= '0' && Peek() <= '9') ++at_;
        if (at_ == start) return std::nullopt;
        return std::string(text_.substr(start, at_ - start));
    }

    // Only a view: the line it was made from must outlive the reader.
    std::string_view text_;
    std::size_t at_ = 0;
};

// Gives 0 for empty text, for text without a leading number and for one that does not fit the
// type, so a missing key reads as 0.
template <typename Number>
Number NumberOf(const std::string& text) {
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string HexDigest(uint64_t hash) {
    // A 64-bit value has at most 16 hex digits. to_chars writes no terminating NUL, so the end it
    // returns sets the length.
    char text[17];
    const auto [end, fault] = std::to_chars(text, text + sizeof text, hash, 16);
    (void)fault;
    const std::string digits(text, end);
    // to_chars drops leading zeros; they are put back so that digests have one width: 1a becomes
    // fourteen zeros and 1a.
    return std::string(16 - digits.size(), '0') + digits;
}

}  // namespace

std::optional<std::string> FileDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    uint64_t hash = kFnvOffset;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read normally comes up short and sets the fail state, yet its bytes still
        // count. They are hashed here before the loop tests the stream again; gcount tells how
        // many there are.
        hash = Fnv1a(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())), hash);
    }
    // Reaching the end also sets the fail state, so only bad() tells a real read error. An empty
    // file is no error and gives the digest of no bytes.
    if (in.bad()) return std::nullopt;
    return HexDigest(hash);
}

std::string SettingsDigest(const AppSettings& settings, FormatCode targetFormat) {
    uint64_t hash = Fnv1a(std::to_string(targetFormat));
    for (const SettingRule& rule : SettingRules()) {
        // The digest depends on the name, the text form and the order of the rules. Changing any
        // of these gives a new digest, and DoneTarget then finds no match in lines written before.
        hash = Fnv1a(rule.name + "=" + ValueText(settings, rule) + "\n", hash);
    }
    return HexDigest(hash);
}

// Takes over `fd`, which the destructor or Close closes.
ManifestWriter::ManifestWriter(int fd, std::string digest) : fd_(fd), digest_(std::move(digest)) {
    lastSync_ = NowMs();
}

// Covers a writer dropped without Close: the descriptor is released, but nothing is flushed and no
// failure is reported.
ManifestWriter::~ManifestWriter() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<ManifestWriter> ManifestWriter::Open(const std::string& path, std::string digest,
                                                     std::string& error) {
    // O_APPEND puts each write at the current end of the file, even when another process has added
    // lines since.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the manifest " + path + ": " + SystemMessage(errno);
        return nullptr;
    }
    // Tested after the open, so that a manifest O_CREAT has just made exists by now.
    if (!IsRegularFile(path)) {
        ::close(fd);
        error = "the manifest " + path + " is not a regular file";
        return nullptr;
    }
    return std::unique_ptr<ManifestWriter>(new ManifestWriter(fd, std::move(digest)));
}

void ManifestWriter::Record(const std::string& source, const FileResult* result) {
    // After Close the descriptor is -1, and further records are dropped silently.
    if (result == nullptr || fd_ < 0) return;
    const std::optional<FileStatus> sourceStatus = StatusOf(source);
    const std::string& target =
        result->outcome == FileOutcome::Converted ? result->targetPath : result->failedPath;
    // A result that does not count as done, or whose target is not there, is recorded with an
    // empty target and size 0. Read never takes such a line as done.
    const std::optional<FileStatus> targetStatus =
        target.empty() || !CountsAsDone(*result) ? std::nullopt : StatusOf(target);
    std::string line =
        "{\"source\": " + JsonQuoted(source) +
        ", \"sourceSize\": " + std::to_string(sourceStatus ? sourceStatus->size : 0) +
        ", \"sourceModified\": " + std::to_string(sourceStatus ? sourceStatus->modifiedNanos : 0) +
        ", \"target\": " + JsonQuoted(targetStatus ? target : std::string()) +
        ", \"targetSize\": " + std::to_string(targetStatus ? targetStatus->size : 0) +
        ", \"targetDigest\": \"" +
        (targetStatus ? FileDigest(target).value_or(std::string()) : std::string()) + "\"" +
        ", \"status\": \"" + StatusWord(*result) + "\", \"settings\": \"" + digest_ + "\"}\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
        // A signal that arrives before any byte went out is no failure; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The failure is kept until Close reports it; later records are still attempted.
            failed_ = true;
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    if (NowMs() - lastSync_ >= 1000) {
        if (::fdatasync(fd_) != 0) failed_ = true;
        // Taken anew after the flush, so the time a slow disk needs does not count towards the
        // next second.
        lastSync_ = NowMs();
    }
}

bool ManifestWriter::Close() {
    if (fd_ < 0) return !failed_;
    if (::fdatasync(fd_) != 0) failed_ = true;
    // Closing can report a late write error as well. The descriptor is given up either way, so a
    // second Close only repeats the result.
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return !failed_;
}

ManifestIndex ManifestIndex::Read(const std::string& path) {
    ManifestIndex index;
    if (!IsRegularFile(path)) return index;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        auto values = FlatObjectReader(line).Read();
        // A line that does not parse, or lacks its source or status, is passed over and the rest
        // is still read. Other missing keys read as empty text or 0.
        if (!values || !values->count("source") || !values->count("status")) continue;
        Entry entry;
        entry.sourceSize = NumberOf<uint64_t>((*values)["sourceSize"]);
        entry.sourceModified = NumberOf<int64_t>((*values)["sourceModified"]);
        entry.target = (*values)["target"];
        entry.targetSize = NumberOf<uint64_t>((*values)["targetSize"]);
        entry.targetDigest = (*values)["targetDigest"];
        entry.settings = (*values)["settings"];
        const std::string& status = (*values)["status"];
        entry.done = (status == "converted" || status == "skipped") && !entry.target.empty();
        // Replaces an earlier entry even when the new one is not done: a source first converted
        // and later failed counts as not done.
        index.entries_[(*values)["source"]] = std::move(entry);
    }
    return index;
}

std::vector<ManifestIndex::RecordedTarget> ManifestIndex::RecordedTargets() const {
    std::vector<RecordedTarget> done;
    for (const auto& [source, entry] : entries_) {
        if (entry.done)
            done.push_back({source, entry.target, entry.targetSize, entry.targetDigest});
    }
    // The map has no fixed order, so sorting makes the result repeatable.
    std::sort(done.begin(), done.end(),
              [](const RecordedTarget& a, const RecordedTarget& b) { return a.target < b.target; });
    return done;
}

std::optional<std::string> ManifestIndex::DoneTarget(const std::string& source,
                                                     const std::string& digest) const {
    const auto found = entries_.find(source);
    // A different settings digest is enough to refuse the entry, and it is tested before the disk
    // is touched.
    if (found == entries_.end() || !found->second.done || found->second.settings != digest) {
        return std::nullopt;
    }
    const Entry& entry = found->second;
    const std::optional<FileStatus> sourceStatus = StatusOf(source);
    const std::optional<FileStatus> targetStatus = StatusOf(entry.target);
    // A match costs two status lookups and no reading of contents. With a recorded source size of
    // 1000, a source now at 1001 bytes gives nothing, as does a target that is gone.
    if (!sourceStatus || !targetStatus || !targetStatus->regularFile ||
        sourceStatus->size != entry.sourceSize ||
        sourceStatus->modifiedNanos != entry.sourceModified ||
        targetStatus->size != entry.targetSize) {
        return std::nullopt;
    }
    return entry.target;
}

}  // namespace sonalto::cli
