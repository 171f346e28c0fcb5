#include "codecs/decoders/mp3_decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/system_message.h"
#include "codecs/decoders/mp3_frame_header.h"
#include "codecs/decoders/mpg123_stream.h"
#include "codecs/processing/resampler.h"
#include "tags/id3v2.h"

namespace sonalto {

namespace {

constexpr uint64_t kUnknownLength = 0xFFFFFFFF;
// Larger reads than the default buffer: the decoder asks for a few hundred bytes at a time.
constexpr std::size_t kFileBuffer = 64 * 1024;
// Format changes named one by one before the rest are only counted.
constexpr int kFormatChangesNamed = 3;

// A warning at `samples` into a stream of `rate` Hz.
Reason At(ReasonCode code, uint64_t samples, int32_t rate) {
    Reason warning(code);
    warning.position = samples;
    warning.rate = rate;
    return warning;
}

bool ReadAt(std::FILE* file, int64_t offset, uint8_t* dest, std::size_t size) {
    return ::fseeko(file, offset, SEEK_SET) == 0 && std::fread(dest, 1, size, file) == size;
}

}  // namespace

CMp3Decoder::CMp3Decoder(std::size_t keptFilters)
    : keptFilters_(std::max<std::size_t>(keptFilters, 1)) {}

CMp3Decoder::~CMp3Decoder() {
    Close();
}

bool CMp3Decoder::Open(const std::string& path) {
    Close();
    openFailure_ = {};
    path_ = path;
    ownedFile_.reset(std::fopen(path.c_str(), "rb"));
    if (!ownedFile_) {
        openFailure_ = {ReasonCode::CannotOpenFile, SystemMessage(errno)};
        return false;
    }
    std::setvbuf(ownedFile_.get(), nullptr, _IOFBF, kFileBuffer);
    stream_ = ownedFile_.get();
    return StartStream(std::nullopt);
}

bool CMp3Decoder::Attach(std::FILE* stream, const std::string& path, std::optional<int64_t> size) {
    Close();
    openFailure_ = {};
    if (stream == nullptr) return false;
    path_ = path;
    stream_ = stream;
    return StartStream(size);
}

void CMp3Decoder::Close() {
    mpg_.reset();        // before the file it reads
    ownedFile_.reset();  // a borrowed stream was never put here
    stream_ = nullptr;
    id3v1_.reset();
    id3v2Offset_ = 0;
    id3v2Size_ = 0;
    id3v2_.reset();
    vbriBytes_ = 0;
    walkedFrames_ = 0;
    converter_.reset();
    pendingLeft_.clear();
    pendingRight_.clear();
    pendingAt_ = 0;
    delivered_ = 0;
    ended_ = false;
    formatChanges_ = 0;
    rateChanged_ = false;
    warnings_.clear();
    readFailure_.clear();
}

bool CMp3Decoder::StartStream(std::optional<int64_t> size) {
    facts_ = Mp3StreamFacts{};
    totalSamples_ = 0;
    const int64_t start = ::ftello(stream_);
    int64_t end = 0;
    if (start < 0) {
        openFailure_ = Reason(ReasonCode::CannotReadPosition);
        return false;
    }
    if (size) {
        end = start + std::max<int64_t>(*size, 0);
    } else if (::fseeko(stream_, 0, SEEK_END) != 0 || (end = ::ftello(stream_)) < 0) {
        openFailure_ = Reason(ReasonCode::CannotFindEnd);
        return false;
    }

    streamStart_ = start;
    const int64_t audioStart = FindAudioStart(start, end);
    mpg_ = std::make_unique<Mpg123Stream>();
    std::string failure;
    if (!mpg_->Open(stream_, audioStart, end, failure, true, floatOutput_)) {
        openFailure_ = {ReasonCode::Mp3DecoderSetupFailed, failure};
        return false;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mpg_->handle(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels < 1 || channels > 2) {
        openFailure_ = Reason(ReasonCode::Mp3NoFrameFound);
        mpg_.reset();  // a later Read finds nothing to decode
        return false;
    }
    currentRate_ = rate;
    currentChannels_ = channels;
    facts_.sampleRate = static_cast<int32_t>(rate);
    facts_.channels = channels;
    ReadFacts(end - start);
    return true;
}

int64_t CMp3Decoder::FindAudioStart(int64_t start, int64_t end) {
    std::array<uint8_t, kId3v2HeaderSize> tag{};
    int64_t at = start;
    if (end - start >= int64_t{kId3v2HeaderSize} &&
        ReadAt(stream_, start, tag.data(), tag.size()) && std::memcmp(tag.data(), "ID3", 3) == 0) {
        id3v2Offset_ = start;
        id3v2Size_ = Id3v2TagSize(tag);
        at = start + static_cast<int64_t>(id3v2Size_);
    }
    // A VBRI header frame carries no audio: the decoder starts after it, as other decoders do.
    std::array<uint8_t, 4 + 32 + 18> frame{};
    if (at + int64_t{frame.size()} <= end && ReadAt(stream_, at, frame.data(), frame.size())) {
        const auto header = ParseFrameHeader(frame);
        const auto frames = VbriFrameCount(frame);
        if (header && frames && header->layer == 3 && header->frameBytes > 0) {
            facts_.lengthHeader = true;
            facts_.statedSamples = uint64_t{*frames} * header->samplesPerFrame;
            vbriBytes_ = header->frameBytes;
            return at + header->frameBytes;
        }
    }
    return start;
}

void CMp3Decoder::ReadFacts(int64_t bytes) {
    mpg123_handle* mh = mpg_->handle();
    mpg123_frameinfo2 info{};
    mpg123_info2(mh, &info);
    facts_.version = info.version == MPG123_1_0 ? 1 : info.version == MPG123_2_0 ? 2 : 25;
    facts_.layer = info.layer;
    facts_.mode = info.mode;
    facts_.samplesPerFrame = mpg123_spf(mh);
    facts_.freeFormat = info.bitrate <= 0;
    facts_.firstFrameBitRate = info.bitrate;
    if (facts_.freeFormat && facts_.samplesPerFrame > 0) {
        // framesize counts the frame without its 4 header bytes.
        facts_.firstFrameBitRate = static_cast<int32_t>(std::lround(
            (info.framesize + 4) * 8.0 * facts_.sampleRate / facts_.samplesPerFrame / 1000));
    }
    long delay = -1;
    long padding = -1;
    mpg123_getstate(mh, MPG123_ENC_DELAY, &delay, nullptr);
    mpg123_getstate(mh, MPG123_ENC_PADDING, &padding, nullptr);
    facts_.encoderDelay = static_cast<int32_t>(delay);
    facts_.encoderPadding = static_cast<int32_t>(padding);
    // Before any walk, the library's length is the header's frame count less the trimming.
    const auto headerLength = static_cast<uint64_t>(std::max<off_t>(mpg123_length(mh), 0));
    if (!facts_.lengthHeader && (info.vbr != MPG123_CBR || delay >= 0)) {
        facts_.lengthHeader = true;
        facts_.statedSamples = headerLength;
    }
    facts_.decodedSamples = WalkedSamples(headerLength);
    // The decoder reads on from where the file stands: its position is put back.
    std::array<uint8_t, 3> tail{};
    const off_t resume = ::ftello(stream_);
    const bool id3v1 = bytes >= 128 &&
                       ReadAt(stream_, streamStart_ + bytes - 128, tail.data(), 3) &&
                       std::memcmp(tail.data(), "TAG", 3) == 0;
    std::clearerr(stream_);
    ::fseeko(stream_, resume, SEEK_SET);
    // The average over whole frames, untrimmed; the bytes include a Xing/Info frame.
    const int64_t audioBytes =
        bytes - static_cast<int64_t>(id3v2Size_) - vbriBytes_ - (id3v1 ? 128 : 0);
    const off_t frames = walkedFrames_ + (facts_.lengthHeader && vbriBytes_ == 0 ? 1 : 0);
    facts_.averageBitRate =
        frames > 0 && facts_.samplesPerFrame > 0
            ? static_cast<int32_t>(
                  std::lround(double(std::max<int64_t>(audioBytes, 0)) * 8 * facts_.sampleRate /
                              (double(frames) * facts_.samplesPerFrame) / 1000))
            : facts_.firstFrameBitRate;
    const int32_t first = facts_.firstFrameBitRate;
    facts_.variableBitRate = info.vbr != MPG123_CBR || vbriBytes_ > 0 ||
                             std::abs(facts_.averageBitRate - first) > std::max(8, first / 10);
    ChooseTotalSamples(bytes);
}

uint64_t CMp3Decoder::WalkedSamples(uint64_t headerLength) {
    // A walk over every frame header (no decoding) on a handle of its own without trimming: a
    // walk on the decoding handle would drop its trimming when the frames fall short of the
    // header's count, as in a file cut short.
    Mpg123Stream walker;
    std::string failure;
    const int64_t end = mpg_->end();
    uint64_t untrimmed = 0;
    if (walker.Open(stream_, mpg_->start(), end, failure, false) &&
        mpg123_scan(walker.handle()) == MPG123_OK) {
        untrimmed = static_cast<uint64_t>(std::max<off_t>(mpg123_length(walker.handle()), 0));
        walkedFrames_ = std::max<off_t>(mpg123_framelength(walker.handle()), 0);
    }
    mpg_->Resume();
    if (facts_.encoderDelay < 0) return untrimmed;
    // The decoding handle skips the encoder delay and the decoder's own delay at the start, and
    // ends where the header's length ends, when the frames reach that far.
    long decoderDelay = 0;
    mpg123_getstate(mpg_->handle(), MPG123_DEC_DELAY, &decoderDelay, nullptr);
    const uint64_t skipped =
        static_cast<uint64_t>(facts_.encoderDelay + std::max(decoderDelay, 0L));
    return std::min(untrimmed > skipped ? untrimmed - skipped : 0, headerLength);
}

void CMp3Decoder::ChooseTotalSamples(int64_t bytes) {
    uint64_t total = facts_.decodedSamples;
    const int64_t bitRate = facts_.firstFrameBitRate;
    if (!facts_.lengthHeader && !facts_.freeFormat && !facts_.variableBitRate && bitRate > 0) {
        // Without a length header a constant-rate stream's length is estimated in whole seconds
        // from the file's size; kept unless it is plainly wrong (junk in the file, a cut). With a
        // variable rate the first frame's rate says nothing of the file's length.
        const int64_t seconds = ((bytes - static_cast<int64_t>(id3v2Size_)) * 8) / (bitRate * 1000);
        const auto estimate = static_cast<uint64_t>(std::max<int64_t>(seconds, 0)) *
                              static_cast<uint64_t>(facts_.sampleRate);
        const uint64_t gap = estimate > total ? estimate - total : total - estimate;
        // A stream shorter than a second keeps its exact length: an estimate of nothing would
        // show an empty file and leave the progress without a total.
        if (gap <= static_cast<uint64_t>(facts_.sampleRate) && estimate > 0) total = estimate;
    }
    totalSamples_ = static_cast<uint32_t>(std::min(total, kUnknownLength));
}

int32_t CMp3Decoder::bitrate() const {
    return facts_.variableBitRate ? facts_.averageBitRate : facts_.firstFrameBitRate;
}

bool CMp3Decoder::Read(PcmChunk& chunk) {
    chunk.count = 0;
    if (!mpg_) return false;
    while (pendingAt_ == PendingCount()) {
        pendingLeft_.clear();
        pendingRight_.clear();
        pendingAt_ = 0;
        if (ended_) {
            chunk.endOfStream = 1;
            return true;
        }
        if (!DecodeFrame()) return false;
    }
    const std::size_t count = std::min<std::size_t>(kMaxChunkSamples, PendingCount() - pendingAt_);
    const std::size_t bytes = SampleBytes();
    std::memcpy(chunk.left, pendingLeft_.data() + pendingAt_ * bytes, count * bytes);
    if (facts_.channels == 2 && chunk.right != nullptr) {
        std::memcpy(chunk.right, pendingRight_.data() + pendingAt_ * bytes, count * bytes);
    }
    pendingAt_ += count;
    delivered_ += count;
    chunk.count = static_cast<int32_t>(count);
    return true;
}

bool CMp3Decoder::DecodeFrame() {
    mpg123_handle* mh = mpg_->handle();
    off_t frame = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    const int result = mpg123_decode_frame(mh, &frame, &audio, &bytes);
    switch (result) {
        case MPG123_OK:
            Queue(audio, static_cast<int32_t>(bytes / SampleBytes() / currentChannels_));
            return true;
        case MPG123_NEW_FORMAT: {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            FollowFormat(rate, channels);
            return true;
        }
        case MPG123_DONE:
            FinishStream();
            return true;
        default:
            break;
    }
    const std::string reason = mpg123_strerror(mh);
    if (delivered_ == 0) {
        readFailure_ = reason;
        return false;
    }
    // Like other decoders, keep what decoded before a stream that cannot be followed further.
    Reason stopped = At(ReasonCode::DecodingStopped, delivered_, facts_.sampleRate);
    stopped.detail = reason;
    Warn(stopped);
    FinishStream();
    return true;
}

void CMp3Decoder::FollowFormat(long rate, int channels) {
    if (rate == currentRate_ && channels == currentChannels_) return;
    if (rate <= 0 || channels < 1 || channels > 2) return;
    // What the previous format's filter still holds belongs before the change.
    FlushConverter();
    ++formatChanges_;
    rateChanged_ = rateChanged_ || rate != currentRate_;
    if (formatChanges_ <= kFormatChangesNamed) {
        Reason change = At(ReasonCode::StreamFormatChanges,
                           delivered_ + PendingCount() - pendingAt_, facts_.sampleRate);
        change.otherRate = static_cast<int32_t>(currentRate_);
        change.channels = currentChannels_;
        change.number = static_cast<int32_t>(rate);
        change.total = static_cast<uint64_t>(channels);
        Warn(change);
    }
    currentRate_ = rate;
    currentChannels_ = channels;
    converter_.reset();
    if (rate == facts_.sampleRate && channels == facts_.channels) return;
    // Later frames are brought to the first frame's format, so that nothing is lost: mono
    // frames on both channels, stereo mixed down, another rate resampled.
    // Designing a filter takes far longer than decoding a frame, and a stream may switch back
    // and forth at every frame: an untouched converter per ratio of rates met (44100 to 22050
    // Hz is 16000 to 8000 Hz) is kept to copy from, whatever the channels, also for the next
    // file this decoder opens (a few, the least recently used going first).
    const AudioFormat from = KindOf(channels, static_cast<int32_t>(rate));
    const AudioFormat to = KindOf(facts_.channels, facts_.sampleRate);
    converter_ = std::make_unique<CResampler>();
    converter_->input = from;
    converter_->output = to;
    if (rate == facts_.sampleRate) {
        if (!converter_->Open()) converter_.reset();
        return;
    }
    const double factor = CResampler::RateFactor(from, to);
    auto seen = std::find_if(pristine_.begin(), pristine_.end(), [&](const auto& kept) {
        return CResampler::RateFactor(kept->input, kept->output) == factor;
    });
    if (seen == pristine_.end()) {
        auto fresh = std::make_unique<CResampler>();
        fresh->input = AudioFormat{1, from.sampleRate, 16};
        fresh->output = AudioFormat{1, to.sampleRate, 16};
        if (!fresh->Open()) {
            converter_.reset();
            return;
        }
        if (pristine_.size() >= keptFilters_) pristine_.erase(pristine_.begin());
        seen = pristine_.insert(pristine_.end(), std::move(fresh));
    }
    // The last one used goes to the back, so the ratios a stream switches among stay kept.
    std::rotate(seen, seen + 1, pristine_.end());
    if (!converter_->OpenLike(*pristine_.back())) converter_.reset();
}

void CMp3Decoder::Queue(const void* interleaved, int32_t frames) {
    if (frames <= 0) return;
    const std::size_t bytes = SampleBytes();
    const auto* in = static_cast<const uint8_t*>(interleaved);
    const std::size_t at = pendingLeft_.size();
    if (converter_) {
        splitLeft_.resize(frames * bytes);
        splitRight_.resize(frames * bytes);
        for (int32_t i = 0; i < frames; ++i) {
            std::memcpy(&splitLeft_[i * bytes], in + i * currentChannels_ * bytes, bytes);
            std::memcpy(&splitRight_[i * bytes],
                        in + (i * currentChannels_ + currentChannels_ - 1) * bytes, bytes);
        }
        const int32_t capacity = converter_->OutputCapacity(frames);
        pendingLeft_.resize(at + capacity * bytes);
        pendingRight_.resize(at + capacity * bytes);
        int32_t produced = 0;
        converter_->Process(splitLeft_.data(), currentChannels_ == 2 ? splitRight_.data() : nullptr,
                            frames, pendingLeft_.data() + at,
                            facts_.channels == 2 ? pendingRight_.data() + at : nullptr, produced);
        pendingLeft_.resize(at + std::max(produced, 0) * bytes);
        pendingRight_.resize(at + std::max(produced, 0) * bytes);
        return;
    }
    pendingLeft_.resize(at + frames * bytes);
    if (currentChannels_ == 1) {
        std::memcpy(pendingLeft_.data() + at, in, frames * bytes);
        return;
    }
    pendingRight_.resize(at + frames * bytes);
    uint8_t* left = pendingLeft_.data() + at;
    uint8_t* right = pendingRight_.data() + at;
    for (int32_t i = 0; i < frames; ++i) {
        std::memcpy(left + i * bytes, in + 2 * i * bytes, bytes);
        std::memcpy(right + i * bytes, in + (2 * i + 1) * bytes, bytes);
    }
}

void CMp3Decoder::FlushConverter() {
    if (!converter_) return;
    const std::size_t bytes = SampleBytes();
    for (int call = 0; call < 64; ++call) {
        const int32_t capacity = converter_->OutputCapacity();
        const std::size_t at = pendingLeft_.size();
        pendingLeft_.resize(at + capacity * bytes);
        pendingRight_.resize(at + capacity * bytes);
        int32_t produced = 0;
        converter_->Flush(pendingLeft_.data() + at,
                          facts_.channels == 2 ? pendingRight_.data() + at : nullptr, produced);
        pendingLeft_.resize(at + std::max(produced, 0) * bytes);
        pendingRight_.resize(at + std::max(produced, 0) * bytes);
        if (produced <= 0) break;
    }
}

AudioFormat CMp3Decoder::KindOf(int32_t channels, int32_t rate) const {
    if (floatOutput_) return {channels, rate, 32, true};
    return {channels, rate, 16};
}

void CMp3Decoder::FinishStream() {
    FlushConverter();
    converter_.reset();
    ended_ = true;
    if (formatChanges_ > kFormatChangesNamed) {
        Reason changes(ReasonCode::FormatChangesCounted);
        changes.number = formatChanges_;
        Warn(changes);
    }
    // A stream that decodes to clearly less than its header or its frames promise lost frames
    // to damage; after a change of rate the frames' count is no measure in samples.
    const uint64_t got = delivered_ + (PendingCount() - pendingAt_);
    if (got == 0 || rateChanged_) return;
    const uint64_t frame = static_cast<uint64_t>(std::max(facts_.samplesPerFrame, 0));
    if (got + frame < facts_.statedSamples) {
        Reason ends = At(ReasonCode::SourceEndsEarly, got, facts_.sampleRate);
        ends.total = facts_.statedSamples;
        Warn(ends);
    } else if (got + frame < facts_.decodedSamples) {
        Reason skipped = At(ReasonCode::DamagedFramesSkipped, got, facts_.sampleRate);
        skipped.total = facts_.decodedSamples;
        Warn(skipped);
    }
}

void CMp3Decoder::Warn(Reason warning) {
    warnings_.push_back(std::move(warning));
}

const std::array<uint8_t, 128>* CMp3Decoder::GetId3v1Tag() {
    if (id3v1_) return &*id3v1_;
    if (stream_ == nullptr) return nullptr;
    const off_t position = ::ftello(stream_);
    if (position < 0 || ::fseeko(stream_, -128, SEEK_END) != 0) return nullptr;
    std::array<uint8_t, 128> block{};
    if (std::fread(block.data(), 1, 3, stream_) == 3 && std::memcmp(block.data(), "TAG", 3) == 0 &&
        std::fread(block.data() + 3, 1, 125, stream_) == 125) {
        id3v1_ = block;
    }
    std::clearerr(stream_);
    ::fseeko(stream_, position, SEEK_SET);
    return id3v1_ ? &*id3v1_ : nullptr;
}

const FullTag* CMp3Decoder::GetId3v2Tag() {
    if (!id3v2_) {
        id3v2_.emplace();
        if (stream_ == nullptr || id3v2Size_ == 0 || id3v2Size_ > kMaxId3v2Bytes) return nullptr;
        const off_t position = ::ftello(stream_);
        if (position < 0 || ::fseeko(stream_, 0, SEEK_END) != 0) return nullptr;
        const off_t end = ::ftello(stream_);
        // A tag cut short by the end of the file is read as far as it goes.
        const auto available = static_cast<std::size_t>(std::max<off_t>(0, end - id3v2Offset_));
        std::vector<uint8_t> bytes(std::min(id3v2Size_, available));
        if (::fseeko(stream_, id3v2Offset_, SEEK_SET) == 0) {
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream_));
        } else {
            bytes.clear();
        }
        std::clearerr(stream_);
        ::fseeko(stream_, position, SEEK_SET);
        *id3v2_ = ParseId3v2(bytes, &warnings_);
    }
    return *id3v2_ ? &**id3v2_ : nullptr;
}

int CMp3Decoder::GetChannelMode() const {
    switch (facts_.mode) {
        case 0:
        case 1:
        case 2:
            return facts_.mode;
        default:
            return 3;
    }
}

}  // namespace sonalto
