/*
 * Reads AIFF and Wave64 files through libsndfile and folds each batch of frames straight into the
 * caller's left and right buffers. Open checks the container and the encoding, then sets
 * outFloating and outBits, which select one of three paths: float, wide integer or 16-bit. Only
 * the buffer of that path is sized, and Read selects by the same two fields, so they must stay as
 * Open left them while the file is open. No samples are held back between calls.
 */
#include "codecs/decoders/sndfile_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "base/system_message.h"
#include "codecs/processing/stereo_downmix.h"

namespace sonalto {
namespace {

// The bits value is reported as bitsPerSample and also decides the output width in Open.
struct Encoding {
    int subtype;
    int32_t bits;  // 0: compressed
    const char* name;
};

// This is also the list of what is accepted: Open refuses a subtype without a row here. The order
// of the rows does not matter, as each subtype appears once.
constexpr Encoding kEncodings[] = {
    {SF_FORMAT_PCM_S8, 8, "8-bit PCM"},
    {SF_FORMAT_PCM_U8, 8, "8-bit PCM"},
    {SF_FORMAT_PCM_16, 16, "16-bit PCM"},
    {SF_FORMAT_PCM_24, 24, "24-bit PCM"},
    {SF_FORMAT_PCM_32, 32, "32-bit PCM"},
    {SF_FORMAT_FLOAT, 32, "32-bit float"},
    {SF_FORMAT_DOUBLE, 64, "64-bit float"},
    {SF_FORMAT_ULAW, 8, "mu-law"},
    {SF_FORMAT_ALAW, 8, "A-law"},
    {SF_FORMAT_IMA_ADPCM, 0, "IMA ADPCM"},
    {SF_FORMAT_MS_ADPCM, 0, "Microsoft ADPCM"},
    {SF_FORMAT_GSM610, 0, "GSM 06.10"},
    {SF_FORMAT_DWVW_12, 12, "12-bit DWVW"},
    {SF_FORMAT_DWVW_16, 16, "16-bit DWVW"},
    {SF_FORMAT_DWVW_24, 24, "24-bit DWVW"},
};

// Several libsndfile positions share one speaker, such as mono and the two centre positions. A
// position without a counterpart gives 0, so the channel keeps its place in the list.
uint32_t SpeakerOf(int position) {
    using namespace speaker;
    switch (position) {
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT:
            return kFrontLeft;
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT:
            return kFrontRight;
        case SF_CHANNEL_MAP_MONO:
        case SF_CHANNEL_MAP_CENTER:
        case SF_CHANNEL_MAP_FRONT_CENTER:
            return kFrontCenter;
        case SF_CHANNEL_MAP_REAR_CENTER:
            return kBackCenter;
        case SF_CHANNEL_MAP_REAR_LEFT:
            return kBackLeft;
        case SF_CHANNEL_MAP_REAR_RIGHT:
            return kBackRight;
        case SF_CHANNEL_MAP_LFE:
            return kLowFrequency;
        case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
            return kFrontLeftOfCenter;
        case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
            return kFrontRightOfCenter;
        case SF_CHANNEL_MAP_SIDE_LEFT:
            return kSideLeft;
        case SF_CHANNEL_MAP_SIDE_RIGHT:
            return kSideRight;
        default:
            return 0;
    }
}

// The speakers the file names (an AIFF "CHAN" chunk, a Wave64 channel mask), else the usual
// WAV order, which AIFF files of up to six channels share for their front pair.
std::vector<uint32_t> SpeakersOf(SNDFILE* file, int channels) {
    // The library wants the size in bytes and fills one int per channel. It answers SF_TRUE only
    // when it has a map for the file; a map of left, right and LFE gives kFrontLeft, kFrontRight,
    // kLowFrequency in that order.
    std::vector<int> map(static_cast<std::size_t>(channels));
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(),
                   static_cast<int>(map.size() * sizeof(int))) == SF_TRUE) {
        std::vector<uint32_t> speakers;
        for (int position : map) speakers.push_back(SpeakerOf(position));
        return speakers;
    }
    return WavSpeakers(0, channels);
}

}  // namespace

// SNDFILE is a typedef of sf_private_tag, which lets the header declare the type without including
// sndfile.h.
void CSndfileDecoder::FileCloser::operator()(sf_private_tag* file) const {
    sf_close(file);
}

CSndfileDecoder::CSndfileDecoder() = default;

CSndfileDecoder::~CSndfileDecoder() = default;

// Puts the fields back to the header's defaults, including 16-bit output. The downmix_ setting and
// openFailure_ are left alone, so the failure paths of Open may close first and give their reason
// afterwards.
void CSndfileDecoder::Close() {
    file_.reset();
    fold_.reset();
    interleaved_.clear();
    channels = sampleRate = bitsPerSample = byteRate = 0;
    outBits = 16;
    outFloating = false;
    wide_.clear();
    floats_.clear();
    totalSamples = 0;
    encoding.clear();
}

bool CSndfileDecoder::Open(const std::string& path, SndfileContainer container) {
    Close();
    openFailure_ = {};
    const char* name = container == SndfileContainer::Aiff ? "AIFF" : "Wave64";
    // Zeroed because libsndfile expects the format field to be 0 when it opens a file of a
    // self-describing type for reading.
    SF_INFO info{};
    file_.reset(sf_open(path.c_str(), SFM_READ, &info));
    if (!file_) {
        const std::string unreadable = OpenForReadingFailure(path);
        openFailure_ = unreadable.empty() ? Reason(ReasonCode::NotReadableContainer, name)
                                          : Reason(ReasonCode::CannotOpenFile, unreadable);
        return false;
    }
    // The format word packs container, encoding and byte order together, so each part is masked
    // out before it is compared.
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int wanted = container == SndfileContainer::Aiff ? SF_FORMAT_AIFF : SF_FORMAT_W64;
    if (major != wanted) {
        Close();
        openFailure_ = Reason(container == SndfileContainer::Aiff ? ReasonCode::NotAiffFile
                                                                  : ReasonCode::NotWave64File);
        return false;
    }
    // Both values must be positive from here on: the channel count sizes the speaker map and the
    // sample buffers.
    if (info.channels < 1 || info.samplerate < 1) {
        Close();
        openFailure_ = Reason(ReasonCode::NotReadableContainer, name);
        return false;
    }
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const auto known = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                    [subtype](const Encoding& e) { return e.subtype == subtype; });
    if (known == std::end(kEncodings)) {
        Close();
        openFailure_ = Reason(ReasonCode::ContainerEncodingUnsupported, name);
        return false;
    }
    channels = info.channels;
    sampleRate = info.samplerate;
    bitsPerSample = known->bits;
    encoding = known->name;
    totalSamples = info.frames > 0 ? static_cast<uint64_t>(info.frames) : 0;
    // The library returns -1 when it cannot work out the rate; that is stored as 0.
    byteRate = std::max(sf_current_byterate(file_.get()), 0);
    outFloating = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    // Nothing goes out below 16 bits: 8-bit, 12-bit and compressed data (bits 0) become 16, while
    // 24 and 32 stay as they are. A 64-bit float file is delivered as 32-bit float.
    outBits = outFloating ? 32 : (known->bits > 16 ? known->bits : 16);
    fold_.emplace(SpeakersOf(file_.get(), channels), downmix_);
    // Room for one full chunk of every channel, since Read asks for up to kMaxChunkSamples frames
    // at a time.
    const std::size_t values =
        static_cast<std::size_t>(kMaxChunkSamples) * static_cast<std::size_t>(channels);
    if (outFloating) {
        floats_.resize(values);
    } else if (outBits > 16) {
        wide_.resize(values);
    } else {
        interleaved_.resize(values);
    }
    return true;
}

// The chunk's pointers are untyped, so Sample has to be the kind that outBits and outFloating
// announce, and the caller's buffers must hold that many samples of it.
template <typename Sample>
void CSndfileDecoder::FoldInto(const Sample* interleaved, int64_t frames, PcmChunk& chunk) const {
    auto* left = static_cast<Sample*>(chunk.left);
    auto* right = static_cast<Sample*>(chunk.right);
    Sample unused{};
    for (int64_t i = 0; i < frames; ++i) {
        // The fold needs somewhere to put a right sample even for mono output or a caller without
        // a right buffer; it then goes to a local that is dropped.
        fold_->Fold(interleaved + i * channels, left[i],
                    right != nullptr && outChannels() == 2 ? right[i] : unused, outBits);
    }
}

bool CSndfileDecoder::Read(PcmChunk& chunk) {
    chunk.count = 0;
    if (!file_ || chunk.left == nullptr) {
        chunk.endOfStream = 1;
        return true;
    }
    // libsndfile hands float data over unscaled and integers left-aligned in 32 bits.
    sf_count_t frames = 0;
    if (outFloating) {
        frames = sf_readf_float(file_.get(), floats_.data(), kMaxChunkSamples);
        // Clamped before the multiplication, because a negative count turned into size_t would
        // become a huge loop bound.
        const auto values = static_cast<std::size_t>(std::max<sf_count_t>(frames, 0) * channels);
        // As for WAV float data: NaN is silence, an infinity full scale.
        for (std::size_t i = 0; i < values; ++i) {
            // Only NaN and infinities are replaced; a finite value beyond full scale, such as 1.5,
            // passes through.
            if (std::isnan(floats_[i])) floats_[i] = 0.0f;
            if (std::isinf(floats_[i])) floats_[i] = floats_[i] < 0 ? -1.0f : 1.0f;
        }
    } else if (outBits > 16) {
        frames = sf_readf_int(file_.get(), wide_.data(), kMaxChunkSamples);
        if (outBits == 24) {
            const auto values =
                static_cast<std::size_t>(std::max<sf_count_t>(frames, 0) * channels);
            // Moves the sample down to its own 24-bit range: 0x12345600 becomes 0x123456, and -256
            // becomes -1 because the shift keeps the sign. 32-bit samples already fill the word
            // and are not shifted.
            for (std::size_t i = 0; i < values; ++i) wide_[i] >>= 8;
        }
    } else {
        // The library scales narrower samples up to 16 bits, so a signed 8-bit 0x40 arrives as
        // 0x4000.
        frames = sf_readf_short(file_.get(), interleaved_.data(), kMaxChunkSamples);
    }
    if (frames <= 0) {
        chunk.endOfStream = 1;
        return true;
    }
    if (outFloating) {
        FoldInto(floats_.data(), frames, chunk);
    } else if (outBits > 16) {
        FoldInto(wide_.data(), frames, chunk);
    } else {
        FoldInto(interleaved_.data(), frames, chunk);
    }
    // The cast cannot overflow, as frames is at most kMaxChunkSamples. The count is per channel,
    // not the number of values read.
    chunk.count = static_cast<int32_t>(frames);
    return true;
}

}  // namespace sonalto
