/*
 * Rebuilds an ID3v2 tag so that each frame copied from a 2.3 or 2.4 tag is stored plainly and
 * within size limits, except encrypted ones, which are carried as they stand. ScreenId3v2 trims
 * the body to its stated size, undoes tag-wide unsynchronisation, skips an extended header and
 * gives the rest to a Screen. Screen::Walk finds the frame boundaries and passes each frame to
 * Frame, which unpacks it and either appends it through Keep or leaves it out. The totals for kept
 * frames, content and expanded bytes run across the whole tag, so what happens to a frame depends
 * on those before it.
 */
#include "tags/id3v2_screen.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace sonalto {
namespace {

constexpr std::size_t kHeaderSize = 10;
// The tag-wide flags, tested against byte 5 of the tag header; the frame flags below are tested
// against byte 9 of a frame header.
constexpr uint8_t kUnsynchronised = 0x80;
constexpr uint8_t kExtendedHeader = 0x40;
// Expanding costs time even when the result is thrown away: past this many expanded bytes, no
// further frame is expanded.
constexpr std::size_t kMaxInflatedBytes = 2 * kMaxId3v2ContentBytes;

// Frame format flags of versions 2.3 and 2.4.
constexpr uint8_t kV3Compressed = 0x80;
constexpr uint8_t kV3Encrypted = 0x40;
constexpr uint8_t kV3Grouped = 0x20;
constexpr uint8_t kV4Grouped = 0x40;
constexpr uint8_t kV4Compressed = 0x08;
constexpr uint8_t kV4Encrypted = 0x04;
constexpr uint8_t kV4Unsynchronised = 0x02;
constexpr uint8_t kV4DataLength = 0x01;

// `count` is at most 4, or the first bytes would be shifted out of the result.
uint32_t BigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Seven bits per byte, so 00 00 02 01 gives 2 * 128 + 1 = 257. A byte with its top bit set cannot
// belong to such a number and gives nothing, which callers use to fall back to another reading.
std::optional<uint32_t> Synchsafe(const uint8_t* bytes) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (bytes[i] & 0x80) return std::nullopt;
        value = (value << 7) | bytes[i];
    }
    return value;
}

// The inverse of Synchsafe: 257 becomes 00 00 02 01. Bits above the 28th are dropped, so `value`
// has to be below 2^28.
void PutSynchsafe(std::vector<uint8_t>& out, std::size_t value) {
    for (int shift = 21; shift >= 0; shift -= 7) {
        out.push_back(static_cast<uint8_t>((value >> shift) & 0x7F));
    }
}

void PutBigEndian(std::vector<uint8_t>& out, std::size_t value, int count) {
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

// Undoes unsynchronisation: every 0xFF 0x00 pair stands for 0xFF.
std::vector<uint8_t> Resynchronised(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> plain;
    plain.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        plain.push_back(bytes[i]);
        // Skips only the one zero after 0xFF, so FF 00 00 becomes FF 00 and a zero that belongs to
        // the content survives.
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00) ++i;
    }
    return plain;
}

// Owns zlib's inflate state, so every return from InflateAtMost releases it. `open` keeps
// inflateEnd away from a stream that failed to start, and copying is barred because two copies
// would free the same state.
struct ZStream {
    z_stream stream{};
    bool open = false;
    ZStream() { open = inflateInit(&stream) == Z_OK; }
    ~ZStream() {
        if (open) inflateEnd(&stream);
    }
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;
};

enum class Inflated { Whole, TooLarge, Broken };

// Expands zlib data into `out`, giving up as soon as more than `limit` bytes come out.
Inflated InflateAtMost(std::span<const uint8_t> data, std::size_t limit, std::vector<uint8_t>& out,
                       std::size_t& inflatedBytes) {
    ZStream z;
    if (!z.open) return Inflated::Broken;
    z.stream.next_in = const_cast<Bytef*>(data.data());
    z.stream.avail_in = static_cast<uInt>(data.size());
    constexpr std::size_t kStep = 64 * 1024;
    out.clear();
    for (;;) {
        const std::size_t at = out.size();
        out.resize(at + kStep);
        z.stream.next_out = out.data() + at;
        z.stream.avail_out = static_cast<uInt>(kStep);
        const int result = inflate(&z.stream, Z_NO_FLUSH);
        // Cuts the buffer back to what this step produced: with 65,000 of the 65,536 bytes unused,
        // it grows by 536.
        out.resize(at + kStep - z.stream.avail_out);
        // Counted before any return, so output that is then thrown away still uses up the tag's
        // expansion allowance.
        inflatedBytes += kStep - z.stream.avail_out;
        // Tested after each step, so `out` never grows more than one step beyond `limit`, whatever
        // size the frame claims to expand to.
        if (out.size() > limit) return Inflated::TooLarge;
        if (result == Z_STREAM_END) return Inflated::Whole;
        // Truncated data ends here too: with no input left and no progress possible, inflate
        // returns Z_BUF_ERROR rather than Z_OK, so the loop cannot spin.
        if (result != Z_OK) return Inflated::Broken;
    }
}

// The reasons frames are left out, counted, for one warning each.
struct Dropped {
    std::size_t oversized = 0;
    std::string firstOversized;
    std::size_t pastContent = 0;
    std::size_t pastCount = 0;

    std::vector<Reason> Warnings() const {
        std::vector<Reason> warnings;
        // Puts the count in `position` and the limit in `total`. The pointer it returns is valid
        // only until the next warning is added, as the vector may then move.
        const auto counted = [&warnings](ReasonCode code, std::size_t count, std::size_t limit) {
            Reason warning(code);
            warning.position = count;
            warning.total = limit;
            warnings.push_back(warning);
            return &warnings.back();
        };
        if (oversized > 0) {
            // Pictures and other frames share this one count, so the warning carries both limits:
            // `total` for ordinary frames and `number` for pictures, each in units of 2^20 bytes.
            Reason* warning =
                counted(ReasonCode::Id3v2FramesTooLarge, oversized, kMaxId3v2FrameBytes >> 20);
            warning->number = static_cast<int32_t>(kMaxId3v2PictureBytes >> 20);
            warning->detail = firstOversized;
        }
        if (pastContent > 0) {
            counted(ReasonCode::Id3v2FramesPastSize, pastContent, kMaxId3v2ContentBytes >> 20);
        }
        if (pastCount > 0) counted(ReasonCode::Id3v2FramesPastCount, pastCount, kMaxId3v2Frames);
        return warnings;
    }
};

// Holds the state of one tag's walk. Use a new one for each tag, since the totals are never reset.
class Screen {
  public:
    explicit Screen(int version) : version_(version) {}

    // Walks the frames of the tag's body (after the header and any extended header).
    void Walk(std::span<const uint8_t> body) {
        const std::size_t idSize = version_ == 2 ? 3 : 4;
        const std::size_t frameHeader = version_ == 2 ? 6 : 10;
        std::size_t at = 0;
        // The subtraction cannot wrap: `at` only moves past a frame already checked to fit, so it
        // never exceeds the body's size.
        while (body.size() - at >= frameHeader) {
            const uint8_t* header = body.data() + at;
            if (!ValidId(header, idSize)) break;  // padding, or the end of what can be read
            std::size_t size = 0;
            if (version_ == 2) {
                size = BigEndian(header + 3, 3);
            } else if (version_ == 3) {
                size = BigEndian(header + 4, 4);
            } else {
                // Some writers put plain sizes in 2.4 tags; those are read as such, as others do.
                const auto safe = Synchsafe(header + 4);
                // The fallback works only when some byte has its top bit set: 00 00 00 80 is read
                // as 128, but a plain 256, 00 00 01 00, passes as synchsafe and is read as 128.
                size = safe ? *safe : BigEndian(header + 4, 4);
            }
            // Without a believable size the next frame cannot be found, so the walk stops and
            // keeps what it has.
            if (size > body.size() - at - frameHeader) break;
            Frame(body.subspan(at, frameHeader + size), idSize, frameHeader);
            at += frameHeader + size;
        }
    }

    std::vector<uint8_t> Frames() && { return std::move(frames_); }
    const Dropped& dropped() const { return dropped_; }

  private:
    static bool ValidId(const uint8_t* id, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const bool letter = id[i] >= 'A' && id[i] <= 'Z';
            const bool digit = id[i] >= '0' && id[i] <= '9';
            if (!letter && !digit) return false;
        }
        return true;
    }

    void Frame(std::span<const uint8_t> frame, std::size_t idSize, std::size_t headerSize) {
        const std::string id(reinterpret_cast<const char*>(frame.data()), idSize);
        // Only kept frames count towards this limit; ones dropped for size or damage do not use it
        // up.
        if (kept_ >= kMaxId3v2Frames) {
            ++dropped_.pastCount;
            return;
        }
        const bool picture = id == "APIC" || id == "PIC";
        const std::size_t limit = picture ? kMaxId3v2PictureBytes : kMaxId3v2FrameBytes;
        // Version 2.2 frame headers are 6 bytes long and have no flags, so byte 9 would be content
        // or lie past the end.
        const uint8_t format = version_ == 2 ? 0 : frame[9];
        const bool v3 = version_ == 3;
        const bool encrypted = (format & (v3 ? kV3Encrypted : kV4Encrypted)) != 0;
        std::span<const uint8_t> data = frame.subspan(headerSize);

        // An encrypted frame cannot be read, only carried: it stays as it is.
        if (version_ == 2 || encrypted) {
            if (data.size() > limit) return Oversized(id);
            Keep(frame, data.size());
            return;
        }
        const bool compressed = (format & (v3 ? kV3Compressed : kV4Compressed)) != 0;
        // The bytes between the header and the data, in the order the versions put them.
        std::size_t extra = 0;
        if (v3) {
            // A compressed and grouped 2.3 frame has 4 + 1 = 5 bytes to skip. The stated expanded
            // size among them is not used; InflateAtMost counts the real output.
            extra = (compressed ? 4 : 0) + ((format & kV3Grouped) ? 1 : 0);
        } else {
            extra = ((format & kV4Grouped) ? 1 : 0) + ((format & kV4DataLength) ? 4 : 0);
        }
        if (extra > data.size()) return;  // a broken frame, which no reader could use
        data = data.subspan(extra);
        std::vector<uint8_t> content;
        // Resynchronising comes before inflating, because the inserted zeros would corrupt the
        // zlib data.
        if (!v3 && (format & kV4Unsynchronised)) {
            content = Resynchronised(data);
            data = content;
        }
        if (compressed) {
            if (inflatedBytes_ >= kMaxInflatedBytes) return Oversized(id);
            // A separate buffer is needed, since `data` may still view `content` while it is being
            // expanded.
            std::vector<uint8_t> expanded;
            switch (InflateAtMost(data, limit, expanded, inflatedBytes_)) {
                case Inflated::TooLarge:
                    return Oversized(id);
                case Inflated::Broken:
                    return;
                case Inflated::Whole:
                    break;
            }
            content = std::move(expanded);
            data = content;
        }
        if (data.size() > limit) return Oversized(id);
        // The walk goes on after this, so a later, smaller frame can still fit in the remaining
        // space.
        if (contentBytes_ + data.size() > kMaxId3v2ContentBytes) {
            ++dropped_.pastContent;
            return;
        }
        // The frame again, plainly stored: the status flags stay, the format flags go.
        std::vector<uint8_t> plain(frame.begin(), frame.begin() + 4);
        if (v3) {
            PutBigEndian(plain, data.size(), 4);
        } else {
            PutSynchsafe(plain, data.size());
        }
        plain.push_back(frame[8]);
        // Cleared because the grouping and length bytes were skipped and the content is now
        // expanded; an old flag would make a reader look for them again.
        plain.push_back(0);
        plain.insert(plain.end(), data.begin(), data.end());
        Keep(plain, data.size());
    }

    void Oversized(const std::string& id) {
        if (dropped_.oversized++ == 0) dropped_.firstOversized = id;
    }

    // `contentSize` leaves out the frame header, so the content total measures data alone.
    void Keep(std::span<const uint8_t> frame, std::size_t contentSize) {
        frames_.insert(frames_.end(), frame.begin(), frame.end());
        contentBytes_ += contentSize;
        ++kept_;
    }

    int version_;
    std::vector<uint8_t> frames_;
    std::size_t kept_ = 0;
    std::size_t contentBytes_ = 0;
    std::size_t inflatedBytes_ = 0;
    Dropped dropped_;
};

}  // namespace

// Input that is too short, lacks the "ID3" mark or has a version outside 2 to 4 comes back
// unchanged and without warnings.
ScreenedId3v2 ScreenId3v2(std::span<const uint8_t> tag) {
    ScreenedId3v2 screened;
    const int version = tag.size() >= kHeaderSize ? tag[3] : 0;
    if (tag.size() < kHeaderSize || std::memcmp(tag.data(), "ID3", 3) != 0 || version < 2 ||
        version > 4) {
        screened.tag.assign(tag.begin(), tag.end());
        return screened;
    }
    const uint8_t flags = tag[5];
    std::span<const uint8_t> body = tag.subspan(kHeaderSize);
    // A smaller stated size cuts off whatever follows the tag, including a 2.4 footer. An invalid
    // or larger one leaves all the bytes given.
    if (const auto stated = Synchsafe(tag.data() + 6); stated && *stated < body.size()) {
        body = body.first(*stated);
    }
    std::vector<uint8_t> resynchronised;
    // In 2.4 this is done frame by frame instead, because frame sizes there count the bytes as
    // stored.
    if (version < 4 && (flags & kUnsynchronised)) {
        resynchronised = Resynchronised(body);
        body = resynchronised;
    }
    if (version >= 3 && (flags & kExtendedHeader) && body.size() >= 4) {
        // Version 2.3 counts the extended header without its size field, 2.4 with it.
        const std::size_t size = version == 3 ? std::size_t{BigEndian(body.data(), 4)} + 4
                                              : Synchsafe(body.data()).value_or(body.size());
        // A 2.3 extended header stating 6 bytes skips 10. The cap turns an excessive size into an
        // empty body instead of an out-of-range span.
        body = body.subspan(std::min(size, body.size()));
    }
    Screen screen(version);
    screen.Walk(body);
    screened.warnings = screen.dropped().Warnings();
    std::vector<uint8_t> frames = std::move(screen).Frames();
    // The flags byte is zero because the body written here has no extended header and no tag-wide
    // unsynchronisation.
    screened.tag = {'I', 'D', '3', static_cast<uint8_t>(version), 0, 0};
    PutSynchsafe(screened.tag, frames.size());
    screened.tag.insert(screened.tag.end(), frames.begin(), frames.end());
    return screened;
}

}  // namespace sonalto
