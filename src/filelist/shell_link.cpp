/*
 * Reads Windows shortcut files and finds the local file or folder they lead to. ResolveShortcut
 * loads the file through ReadSmallFile, has ParseShellLink extract the target texts, and returns
 * the first candidate path that exists. The parser walks the sections in file order with one
 * running offset, since each section starts where the previous one ends. Reads of the link's bytes
 * go through ByteReader, and a section that doesn't fit makes the whole link count as malformed.
 */
#include "filelist/shell_link.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/file_queries.h"
#include "base/owned_file.h"
#include "base/text_encoding.h"
#include "filelist/list_paths.h"

namespace sonalto {
namespace {

// Serves twice: as the value the file's first four bytes must hold, and as the offset of the first
// section after the header.
constexpr uint32_t kHeaderSize = 0x4C;
constexpr std::array<uint8_t, 16> kShellLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Link flags.
constexpr uint32_t kHasLinkTargetIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
// The five strings from here to kHasIconLocation are stored in the order of their bits, each
// present only if its flag is set, so they must be read in that order.
constexpr uint32_t kHasName = 0x04;
constexpr uint32_t kHasRelativePath = 0x08;
constexpr uint32_t kHasWorkingDir = 0x10;
constexpr uint32_t kHasArguments = 0x20;
constexpr uint32_t kHasIconLocation = 0x40;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kForceNoLinkInfo = 0x100;

// Link info flags.
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr uint32_t kCommonNetworkRelativeLink = 0x02;

constexpr uint32_t kMinLinkInfoHeaderSize = 0x1C;
// Room for the two extra offsets at 28 and 32: 32 + 4 = 36, or 0x24. The smaller minimum ends
// after the field at 24.
constexpr uint32_t kUnicodeLinkInfoHeaderSize = 0x24;

// Real links are a few hundred bytes; anything far larger is not one.
constexpr uint64_t kMaxShellLinkFileSize = 1 << 20;

// Bounds-checked little-endian reads over a byte range.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t size() const { return bytes_.size(); }
    bool U16(size_t offset, uint32_t& value) const {
        // Testing the offset first keeps the unsigned subtraction from wrapping around. Adding to
        // the offset instead could overflow.
        if (offset > size() || size() - offset < 2) return false;
        value = bytes_[offset] | (bytes_[offset + 1] << 8);
        return true;
    }
    bool U32(size_t offset, uint32_t& value) const {
        if (offset > size() || size() - offset < 4) return false;
        // The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24
        // would not fit a signed int.
        value = static_cast<uint32_t>(bytes_[offset]) | (bytes_[offset + 1] << 8) |
                (bytes_[offset + 2] << 16) | (static_cast<uint32_t>(bytes_[offset + 3]) << 24);
        return true;
    }
    std::span<const uint8_t> Slice(size_t offset, size_t length) const {
        // A range that doesn't fit gives an empty span, not a shortened one, so callers compare
        // the returned size with the length they asked for.
        if (offset > size() || size() - offset < length) return {};
        return bytes_.subspan(offset, length);
    }

  private:
    // A view only: the bytes must outlive the reader.
    std::span<const uint8_t> bytes_;
};

// UTF-16LE units to UTF-8; nothing on an unpaired surrogate.
std::optional<std::string> Utf16ToUtf8(std::span<const uint8_t> units) {
    std::string out;
    out.reserve(units.size() / 2);
    for (size_t i = 0; i + 1 < units.size(); i += 2) {
        uint32_t unit = units[i] | (units[i + 1] << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= units.size()) return std::nullopt;
            const uint32_t low = units[i + 2] | (units[i + 3] << 8);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // Joins a surrogate pair into one code point: 0xD83D and 0xDE00 give 0x10000 + 0xF400
            // + 0x200 = 0x1F600. The extra step of i below skips the second half.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

// Strings without the Unicode flag are in the code page of the system that made the link; the
// western one (Windows-1252) is the one this program reads and writes elsewhere too.
std::string AnsiToUtf8(std::span<const uint8_t> text) {
    return Windows1252ToUtf8(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

// A zero-terminated string at `offset` inside the link info; the terminator must lie inside it.
std::optional<std::string> TerminatedString(const ByteReader& info, size_t offset, bool wide) {
    const size_t unit = wide ? 2 : 1;
    // Moves by whole units, so a wide string ends only at an aligned zero pair. In 41 00 00 01 00
    // 00 the zeros at 1 and 2 belong to different characters, and the end is at 4.
    for (size_t end = offset; end + unit <= info.size(); end += unit) {
        const std::span<const uint8_t> c = info.Slice(end, unit);
        if (c[0] == 0 && (!wide || c[1] == 0)) {
            const std::span<const uint8_t> text = info.Slice(offset, end - offset);
            if (wide) return Utf16ToUtf8(text);
            return AnsiToUtf8(text);
        }
    }
    return std::nullopt;
}

// Fills the local path (base path plus common suffix) from a link info structure.
bool ReadLinkInfo(const ByteReader& info, ShellLinkTargets& targets) {
    uint32_t headerSize = 0, flags = 0, localOffset = 0, suffixOffset = 0;
    if (!info.U32(4, headerSize) || headerSize < kMinLinkInfoHeaderSize ||
        headerSize > info.size() || !info.U32(8, flags) || !info.U32(16, localOffset) ||
        !info.U32(24, suffixOffset)) {
        return false;
    }
    // Without a local base path the structure is still valid: localPath stays empty and the
    // relative path may yet lead to the target.
    if (!(flags & kVolumeIdAndLocalBasePath)) {
        targets.networkOnly = (flags & kCommonNetworkRelativeLink) != 0;
        return true;
    }
    bool wide = false;
    if (headerSize >= kUnicodeLinkInfoHeaderSize) {
        uint32_t localWide = 0, suffixWide = 0;
        if (!info.U32(28, localWide) || !info.U32(32, suffixWide)) return false;
        // Both offsets switch together, because the one wide flag decides how base and suffix are
        // read. A zero offset here keeps the code page strings.
        if (localWide != 0) {
            wide = true;
            localOffset = localWide;
            suffixOffset = suffixWide;
        }
    }
    const std::optional<std::string> base = TerminatedString(info, localOffset, wide);
    if (!base) return false;
    std::optional<std::string> suffix;
    if (suffixOffset != 0) {
        suffix = TerminatedString(info, suffixOffset, wide);
        if (!suffix) return false;
    }
    targets.localPath = *base + suffix.value_or("");
    return true;
}

// Reads one counted string of the string data at `offset`, advancing it.
bool ReadCountedString(const ByteReader& link, size_t& offset, bool wide, std::string* out) {
    uint32_t count = 0;
    if (!link.U16(offset, count)) return false;
    // The count is in characters, not bytes. At most 65535 * 2, it can't overflow.
    const size_t length = count * (wide ? 2 : 1);
    const std::span<const uint8_t> text = link.Slice(offset + 2, length);
    if (text.size() != length) return false;
    offset += 2 + length;
    // Skipped strings are not decoded, so broken UTF-16 in one of them doesn't reject the link.
    if (!out) return true;
    if (wide) {
        std::optional<std::string> utf8 = Utf16ToUtf8(text);
        if (!utf8) return false;
        *out = std::move(*utf8);
    } else {
        *out = AnsiToUtf8(text);
    }
    return true;
}

// Two characters decide the drive case, so "C:a.mp3" counts as well as "C:\a.mp3".
bool IsWindowsAbsolute(const std::string& path) {
    const bool driveLetter =
        path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return driveLetter || path.starts_with("\\\\");
}

std::optional<std::vector<uint8_t>> ReadSmallFile(const std::string& path) {
    const auto status = StatusOf(path);
    if (!status || !status->regularFile || status->size > kMaxShellLinkFileSize) {
        return std::nullopt;
    }
    OwnedFile file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(status->size));
    // Keeps just the bytes really read, in case the file shrank after its size was taken; the
    // parser then judges what is left.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return bytes;
}

}  // namespace

std::optional<ShellLinkTargets> ParseShellLink(std::span<const uint8_t> bytes) {
    const ByteReader link(bytes);
    uint32_t headerSize = 0, flags = 0;
    // Once the full header is known to be present, the fixed reads at 4 and 20 below can't fail,
    // so their results go unchecked.
    if (!link.U32(0, headerSize) || headerSize != kHeaderSize || link.size() < kHeaderSize)
        return std::nullopt;
    const std::span<const uint8_t> clsid = link.Slice(4, kShellLinkClsid.size());
    if (!std::equal(clsid.begin(), clsid.end(), kShellLinkClsid.begin())) return std::nullopt;
    link.U32(20, flags);

    ShellLinkTargets targets;
    size_t offset = kHeaderSize;
    if (flags & kHasLinkTargetIdList) {
        uint32_t idListSize = 0;
        if (!link.U16(offset, idListSize) ||
            link.Slice(offset + 2, idListSize).size() != idListSize)
            return std::nullopt;
        // This size leaves out its own two bytes: a list of 20 moves the offset from 76 to 98. The
        // link info's size includes its own four, so there infoSize alone is added.
        offset += 2 + idListSize;
    }
    if (flags & kHasLinkInfo) {
        uint32_t infoSize = 0;
        if (!link.U32(offset, infoSize) || infoSize < kMinLinkInfoHeaderSize) return std::nullopt;
        const std::span<const uint8_t> info = link.Slice(offset, infoSize);
        if (info.size() != infoSize) return std::nullopt;
        // With kForceNoLinkInfo the paths are ignored, but the structure is still measured and
        // stepped over to reach the strings.
        if (!(flags & kForceNoLinkInfo) && !ReadLinkInfo(ByteReader(info), targets))
            return std::nullopt;
        offset += infoSize;
    }
    const bool wide = (flags & kIsUnicode) != 0;
    if ((flags & kHasName) && !ReadCountedString(link, offset, wide, nullptr)) return std::nullopt;
    if ((flags & kHasRelativePath) && !ReadCountedString(link, offset, wide, &targets.relativePath))
        return std::nullopt;
    // The working folder, arguments and icon follow; nothing of them is needed, but a link whose
    // string data is cut short is refused as a whole.
    for (uint32_t flag : {kHasWorkingDir, kHasArguments, kHasIconLocation}) {
        if ((flags & flag) && !ReadCountedString(link, offset, wide, nullptr)) return std::nullopt;
    }
    return targets;
}

std::optional<std::string> ResolveShortcut(const std::string& shortcutPath) {
    const std::optional<std::vector<uint8_t>> bytes = ReadSmallFile(shortcutPath);
    if (!bytes) return std::nullopt;
    const std::optional<ShellLinkTargets> targets = ParseShellLink(*bytes);
    if (!targets) return std::nullopt;

    std::vector<std::string> candidates;
    if (targets->localPath.starts_with('/')) candidates.push_back(targets->localPath);
    std::string relative = targets->relativePath;
    // Must be tested before the backslashes are replaced: "\\server\a.ogg" would turn into
    // "//server/a.ogg" and pass for an absolute path of this system.
    if (!relative.empty() && !IsWindowsAbsolute(relative)) {
        for (char& c : relative) {
            if (c == '\\') c = '/';
        }
        if (relative.starts_with('/')) {
            candidates.push_back(relative);
        } else {
            // The two texts are joined without adding a separator, so the folder has to end in
            // '/', as the "./" for a bare file name does.
            const std::string folder = FolderOf(shortcutPath);
            candidates.push_back((folder.empty() ? std::string("./") : folder) + relative);
        }
    }
    for (const std::string& candidate : candidates) {
        // A zero byte would silently cut the path short at the system call.
        if (candidate.find('\0') != std::string::npos) continue;
        const std::string normal = NormalListPath(candidate);
        // Existence is all that counts here, so a folder is returned too; callers judge the kind
        // of target themselves.
        if (StatusOf(normal)) return normal;
    }
    return std::nullopt;
}

}  // namespace sonalto
