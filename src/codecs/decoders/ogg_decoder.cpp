#include "codecs/decoders/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2_MATH__)
#include <emmintrin.h>
#endif

#include "base/system_message.h"
#include "base/text_encoding.h"
#include "codecs/processing/stereo_downmix.h"
#include "tags/tag_info.h"

namespace sonalto {

namespace {

// Each comment is looked at through a 1024-byte window: at most 1023 bytes of it.
constexpr size_t kMaxCommentBytes = 1023;
constexpr int kMonoReadBytes = kMaxChunkSamples * 2;

// A mixed level back to a sample, rounded; the mix cannot exceed full scale.
int16_t ToSample(float level) {
    return static_cast<int16_t>(std::clamp<long>(std::lround(level), -32768, 32767));
}

// The decoder's float samples as 16-bit ones, exactly as vorbisfile's own 16-bit read makes
// them: scaled by 32768, rounded as its conversion rounds on this machine, clipped.
void StoreAs16(const float* from, int16_t* to, long count) {
    long i = 0;
#if defined(__SSE2_MATH__)
    // vorbisfile rounds through cvtsd2si, to nearest with ties to even, as cvtps2dq does; a
    // value out of the 32-bit range gives 0x80000000 in both, which the saturating pack and
    // its clip both turn into -32768.
    const __m128 scale = _mm_set1_ps(32768.F);
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(from + i), scale));
        const __m128i high = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(from + i + 4), scale));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packs_epi32(low, high));
    }
    for (; i < count; ++i) {
        const int value = _mm_cvtsd_si32(_mm_set_sd(static_cast<double>(from[i] * 32768.F)));
        to[i] = static_cast<int16_t>(std::clamp(value, -32768, 32767));
    }
#else
    // Elsewhere vorbisfile rounds halves up.
    for (; i < count; ++i) {
        const double value = std::floor(static_cast<double>(from[i] * 32768.F) + .5);
        to[i] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
    }
#endif
}

}  // namespace

void COggDecoder::VorbisFileCloser::operator()(OggVorbis_File* file) const {
    ov_clear(file);
    delete file;
}

COggDecoder::COggDecoder() = default;

COggDecoder::~COggDecoder() = default;

void COggDecoder::ResetProperties() {
    version = channels = sampleRate = -1;
    bitrateUpper = bitrateNominal = bitrateLower = bitrateAverage = -1;
    comments.clear();
    vendor.clear();
    totalSamples = 0;
}

void COggDecoder::Close() {
    file_.reset();
    ResetProperties();
}

bool COggDecoder::Open(const std::string& path) {
    Close();
    openFailure_ = {};
    auto file = std::make_unique<OggVorbis_File>();
    // On failure the library has closed the file and cleared the record itself.
    if (ov_fopen(path.c_str(), file.get()) < 0) {
        const std::string unreadable = OpenForReadingFailure(path);
        openFailure_ = unreadable.empty() ? Reason(ReasonCode::NotOggVorbisFile)
                                          : Reason(ReasonCode::CannotOpenFile, unreadable);
        return false;
    }
    file_.reset(file.release());
    readErrors_ = 0;

    if (const vorbis_comment* record = ov_comment(file_.get(), -1)) {
        for (int i = 0; i < record->comments; ++i) {
            const char* bytes = record->user_comments[i];
            if (bytes == nullptr) continue;
            const size_t stated = record->comment_lengths[i] > 0
                                      ? static_cast<size_t>(record->comment_lengths[i])
                                      : 0;
            const size_t length = strnlen(bytes, std::min(stated, kMaxCommentBytes));
            // Malformed input can re-encode longer than it came (a stray continuation byte
            // taken as a lead gives up to 0xFFF), so the limit is applied again, between
            // sequences.
            if (auto text = Utf8ToAnsi(std::string(bytes, length))) {
                comments.push_back(CutUtf8(*text, kMaxCommentBytes));
            }
        }
        if (record->vendor != nullptr) vendor = record->vendor;
    }
    if (const vorbis_info* info = ov_info(file_.get(), -1)) {
        version = info->version;
        channels = info->channels;
        sampleRate = static_cast<int32_t>(info->rate);
        bitrateUpper = static_cast<int32_t>(info->bitrate_upper);
        bitrateNominal = static_cast<int32_t>(info->bitrate_nominal);
        bitrateLower = static_cast<int32_t>(info->bitrate_lower);
    }
    const long average = ov_bitrate(file_.get(), -1);
    bitrateAverage = average > 0 ? static_cast<int32_t>(average) : -1;
    mix_.reset();
    if (downmix_ && channels > 2 && channels <= static_cast<int32_t>(kMaxMixChannels)) {
        mix_ = std::make_unique<StereoDownmix>(VorbisSpeakers(channels));
    }
    // One stream of one or two channels is read as floats and converted straight into the
    // chunk, without vorbisfile's interleaving and the split back into channels. A chain, whose
    // streams may change the channel count from one read to the next, and a wider stream keep
    // the 16-bit read.
    planar_ = ov_seekable(file_.get()) != 0 && ov_streams(file_.get()) == 1 && channels >= 1 &&
              channels <= 2;
    // Only the low 32 bits; an unseekable or broken total (negative) wraps like any other.
    totalSamples = static_cast<uint32_t>(ov_pcm_total(file_.get(), -1));
    return true;
}

bool COggDecoder::SeekToSample(uint64_t sample) {
    if (!file_ || ov_seekable(file_.get()) == 0 || ov_streams(file_.get()) != 1) return false;
    return ov_pcm_seek(file_.get(), static_cast<ogg_int64_t>(sample)) == 0;
}

bool COggDecoder::ReadFloat(PcmChunk& chunk) {
    float** pcm = nullptr;
    long frames = OV_EREAD;
    int bitstream = 0;
    // A hole in the data is skipped; a run of errors with no data at all ends the stream.
    for (int errors = 0; errors < kMaxConsecutiveReadErrors; ++errors) {
        frames = ov_read_float(file_.get(), &pcm, kMaxChunkSamples, &bitstream);
        if (frames >= 0) break;
        ++readErrors_;
    }
    const vorbis_info* info = ov_info(file_.get(), -1);
    if (frames <= 0 || pcm == nullptr || info == nullptr) {
        chunk.endOfStream = 1;
        return true;
    }
    // The channels of the link just read, never more than the first link's layout names.
    const int linkChannels = std::min(info->channels, channels);
    auto* left = static_cast<float*>(chunk.left);
    auto* right = channels >= 2 ? static_cast<float*>(chunk.right) : nullptr;
    const auto count = static_cast<std::size_t>(frames);
    if (linkChannels <= 1) {
        std::copy_n(pcm[0], count, left);
        if (right != nullptr) std::copy_n(pcm[0], count, right);
    } else if (mix_ && linkChannels == channels) {
        std::array<float, kMaxMixChannels> frame{};
        for (std::size_t i = 0; i < count; ++i) {
            for (int c = 0; c < linkChannels; ++c) frame[static_cast<std::size_t>(c)] = pcm[c][i];
            float mixedLeft = 0;
            float mixedRight = 0;
            mix_->Mix(frame.data(), mixedLeft, mixedRight);
            left[i] = mixedLeft;
            if (right != nullptr) right[i] = mixedRight;
        }
    } else {
        // In Vorbis order the centre sits between front left and front right.
        const auto [leftChannel, rightChannel] = VorbisFrontPair(linkChannels);
        std::copy_n(pcm[leftChannel], count, left);
        if (right != nullptr) std::copy_n(pcm[rightChannel], count, right);
    }
    chunk.count = static_cast<int32_t>(frames);
    return true;
}

bool COggDecoder::Read(PcmChunk& chunk) {
    chunk.count = 0;
    if (!file_ || chunk.left == nullptr) {
        chunk.endOfStream = 1;
        return true;
    }
    if (floatOutput_) return ReadFloat(chunk);
    if (planar_) return ReadPlanar(chunk);
    const bool mono = channels < 2;
    // Mono decodes straight into the caller's buffer; more channels go through ours.
    char* destination = mono ? static_cast<char*>(chunk.left) : interleaved_.data();
    const int capacity = mono ? kMonoReadBytes : static_cast<int>(interleaved_.size());

    long bytes = OV_EREAD;
    int bitstream = 0;
    // A hole in the data is skipped; a run of errors with no data at all ends the stream.
    for (int errors = 0; errors < kMaxConsecutiveReadErrors; ++errors) {
        bytes = ov_read(file_.get(), destination, capacity, 0, 2, 1, &bitstream);
        if (bytes >= 0) break;
        ++readErrors_;
    }
    if (bytes < 0) bytes = 0;

    if (mono) {
        chunk.count = static_cast<int32_t>(bytes / 2);
    } else {
        const size_t values = static_cast<size_t>(bytes) / 2;
        const size_t frameValues = static_cast<size_t>(channels);
        auto* left = static_cast<int16_t*>(chunk.left);
        auto* right = static_cast<int16_t*>(chunk.right);
        // In Vorbis order the centre sits between front left and front right.
        const auto [leftChannel, rightChannel] = VorbisFrontPair(channels);
        std::array<int16_t, kMaxMixChannels> frame{};
        int32_t frames = 0;
        if (channels == 2) {
            // Plain stereo, the common case: split the pairs without the general frame loop.
            const char* pairs = interleaved_.data();
            frames = static_cast<int32_t>(values / 2);
            for (int32_t i = 0; i < frames; ++i) std::memcpy(left + i, pairs + 4 * i, 2);
            if (right != nullptr) {
                for (int32_t i = 0; i < frames; ++i) std::memcpy(right + i, pairs + 4 * i + 2, 2);
            }
        }
        for (size_t v = static_cast<size_t>(frames) * frameValues; v + frameValues <= values;
             v += frameValues, ++frames) {
            std::memcpy(frame.data(), interleaved_.data() + v * 2,
                        std::min(frameValues, frame.size()) * 2);
            if (mix_) {
                float mixedLeft = 0;
                float mixedRight = 0;
                mix_->Mix(frame.data(), mixedLeft, mixedRight);
                left[frames] = ToSample(mixedLeft);
                if (right != nullptr) right[frames] = ToSample(mixedRight);
            } else {
                left[frames] = frame[static_cast<size_t>(leftChannel)];
                if (right != nullptr) right[frames] = frame[static_cast<size_t>(rightChannel)];
            }
        }
        chunk.count = frames;
    }
    if (chunk.count == 0) chunk.endOfStream = 1;
    return true;
}

bool COggDecoder::ReadPlanar(PcmChunk& chunk) {
    const bool mono = channels < 2;
    // As many samples as the 16-bit read takes into its buffer, so the chunks are the same.
    const int most = mono ? kMonoReadBytes / 2 : static_cast<int>(interleaved_.size()) / 4;
    float** pcm = nullptr;
    long samples = OV_EREAD;
    int bitstream = 0;
    for (int errors = 0; errors < kMaxConsecutiveReadErrors; ++errors) {
        samples = ov_read_float(file_.get(), &pcm, most, &bitstream);
        if (samples >= 0) break;
        ++readErrors_;
    }
    if (samples <= 0) {
        chunk.endOfStream = 1;
        return true;
    }
    StoreAs16(pcm[0], static_cast<int16_t*>(chunk.left), samples);
    if (!mono && chunk.right != nullptr) {
        StoreAs16(pcm[1], static_cast<int16_t*>(chunk.right), samples);
    }
    chunk.count = static_cast<int32_t>(samples);
    return true;
}

std::optional<std::string> Utf8ToAnsi(const std::string& text) {
    // Lenient decode to UTF-16 units: lead bytes pick the sequence length, continuation bytes
    // are taken as they come. A zero or a sequence cut short by the end ends the text.
    std::u16string units;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size && bytes[i] != 0;) {
        const unsigned lead = bytes[i];
        char16_t unit = 0;
        if (lead < 0x80) {
            unit = static_cast<char16_t>(lead);
            i += 1;
        } else if (lead < 0xE0) {
            if (i + 1 >= size || bytes[i + 1] == 0) break;
            unit = static_cast<char16_t>(((lead & 0x3F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        } else {
            if (i + 2 >= size || bytes[i + 1] == 0 || bytes[i + 2] == 0) break;
            unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                         (bytes[i + 2] & 0x3F));
            i += 3;
        }
        if (unit == 0) break;  // an overlong zero ends a zero-terminated text too
        units.push_back(unit);
    }

    // Re-encode as UTF-8; a surrogate that is not part of a pair becomes U+FFFD.
    std::string out;
    out.reserve(units.size() * 3);
    auto append = [&out](char32_t cp) { AppendUtf8(out, cp); };
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            append(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                   (units[i + 1] - 0xDC00));
            ++i;
        } else if (high || low) {
            append(0xFFFD);
        } else {
            append(unit);
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace sonalto
