#include "codecs/wav/wav_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "base/system_message.h"
#include "codecs/blocks/adpcm.h"
#include "codecs/blocks/gsm_block.h"
#include "codecs/decoders/mp3_decoder.h"
#include "codecs/processing/stereo_downmix.h"
#include "codecs/wav/little_endian.h"

namespace sonalto {
namespace {

enum FormatTag : uint16_t {
    kTagPcm = 1,
    kTagMsAdpcm = 2,
    kTagFloat = 3,
    kTagALaw = 6,
    kTagMuLaw = 7,
    kTagImaAdpcm = 17,
    kTagGsm = 49,
    kTagMpeg = 80,
    kTagMpegLayer3 = 85,
    kTagExtensible = 0xFFFE,
};

// The common end of every subformat GUID of the extensible form:
// {0000xxxx-0000-0010-8000-00AA00389B71}, the tag's two bytes first.
constexpr std::array<uint8_t, 14> kGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr uint32_t kExtensibleFormatBytes = 40;

constexpr uint32_t kFormatBytes = 16;
constexpr int32_t kMaxPcmChannels = 8;
constexpr uint32_t kGsmFormatBytes = 20;
constexpr uint16_t kGsmSamplesPerBlock = 320;
constexpr int32_t kImaHeaderBytesPerChannel = 4;
constexpr int32_t kMsHeaderBytesPerChannel = 7;

bool IsAsciiLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string HexTag(uint16_t tag) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", tag);
    return text;
}

uint32_t ClampToU32(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

// ADPCM delivery handles one or two channels, and every block must at least hold the
// per-channel header.
bool AdpcmLayoutUsable(uint16_t channels, uint16_t blockAlign, int32_t headerBytesPerChannel) {
    return channels >= 1 && channels <= 2 && blockAlign >= headerBytesPerChannel * channels;
}

}  // namespace

CWavReader::CWavReader() = default;

CWavReader::~CWavReader() {
    Close();
}

void CWavReader::ResetProperties() {
    formatTag = channels = blockAlign = bitsPerSample = extraSize = 0;
    sampleRate = avgBytesPerSec = totalSamples = 0;
    dataSize = dataRemaining = ds64DataSize_ = 0;
    statedSamples_ = 0;
    outBits = outChannels = 0;
    outFloating = false;
    lengthStated = false;
    readFailure.clear();
    extensible = false;
    validBitsPerSample = 0;
    channelMask = 0;
    blockBytes_ = blockSamples_ = blockPosition_ = 0;
    chunkReader_ = nullptr;
    sampleExpander_ = nullptr;
    formatAccepted_ = false;
}

bool CWavReader::Open(const std::string& path) {
    Close();
    openFailure_ = {};
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        openFailure_ = {ReasonCode::CannotOpenFile, SystemMessage(errno)};
        return false;
    }
    path_ = path;
    ResetProperties();

    std::array<uint8_t, 12> riff{};
    const bool read = std::fread(riff.data(), 1, riff.size(), file_.get()) == riff.size();
    // RF64 and BW64 are RIFF with a "ds64" chunk that holds the sizes beyond 4 GiB.
    rf64 = read &&
           (std::memcmp(riff.data(), "RF64", 4) == 0 || std::memcmp(riff.data(), "BW64", 4) == 0);
    if (!read || (!rf64 && std::memcmp(riff.data(), "RIFF", 4) != 0) ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        Close();
        openFailure_ = Reason(ReasonCode::NotWavFile);
        return false;
    }

    std::array<uint8_t, 8> header{};
    while (std::fread(header.data(), 1, header.size(), file_.get()) == header.size()) {
        const uint32_t size = LoadLe32(header.data() + 4);
        bool walkOn = true;
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            walkOn = ReadFormatChunk(size);
        } else if (rf64 && std::memcmp(header.data(), "ds64", 4) == 0) {
            walkOn = ReadDs64Chunk(size);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            if (StartData(size)) return true;
            walkOn = false;
        } else {
            walkOn = SkipBytes(size);
        }
        if (!walkOn || !SkipToNextIdentifier()) break;
    }
    Close();
    if (openFailure_.empty()) {
        openFailure_ = Reason(formatAccepted_ ? ReasonCode::WavAudioDataMissing
                                              : ReasonCode::WavNoFormatChunk);
    }
    return false;
}

// The words for a refused encoding: "unsupported WAV encoding: 12-bit PCM".
void CWavReader::Refuse(const std::string& what) {
    openFailure_ = {ReasonCode::WavUnsupportedEncoding, what};
}

bool CWavReader::SkipBytes(uint64_t count) {
    if (count == 0) return true;
    if (count > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
    return fseeko(file_.get(), static_cast<off_t>(count), SEEK_CUR) == 0;
}

// Pad bytes after odd-sized chunks, and stray bytes some writers leave, are passed over up to
// the next byte that can begin a chunk identifier.
bool CWavReader::SkipToNextIdentifier() {
    for (;;) {
        const int c = std::fgetc(file_.get());
        if (c == EOF) return false;
        if (IsAsciiLetter(c)) return std::ungetc(c, file_.get()) != EOF;
    }
}

bool CWavReader::ReadFormatChunk(uint32_t chunkSize) {
    std::array<uint8_t, kFormatBytes> format{};
    if (std::fread(format.data(), 1, format.size(), file_.get()) != format.size()) return false;
    formatTag = LoadLe16(format.data());
    channels = LoadLe16(format.data() + 2);
    sampleRate = LoadLe32(format.data() + 4);
    avgBytesPerSec = LoadLe32(format.data() + 8);
    blockAlign = LoadLe16(format.data() + 12);
    bitsPerSample = LoadLe16(format.data() + 14);
    extensible = false;
    validBitsPerSample = bitsPerSample;
    channelMask = 0;
    // Only the last "fmt " chunk describes the data.
    msAdpcm_.reset();
    imaAdpcm_.reset();
    mpeg_.reset();

    uint32_t consumed = kFormatBytes;
    if (formatTag == kTagExtensible) {
        if (!ReadExtensibleFormat(chunkSize)) return false;
        consumed = kExtensibleFormatBytes;
    }
    switch (formatTag) {
        case kTagPcm:
            if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 &&
                bitsPerSample != 32) {
                Refuse(std::to_string(bitsPerSample) + "-bit PCM");
                return false;
            }
            if (channels < 1 || channels > kMaxPcmChannels) {
                Refuse("PCM with " + std::to_string(channels) + " channels");
                return false;
            }
            // Every bit the file holds: 24- and 32-bit data is delivered at its own width.
            outBits = bitsPerSample;
            outChannels = std::min<int32_t>(channels, 2);
            break;
        case kTagFloat:
            if (channels < 1 || channels > kMaxPcmChannels) {
                Refuse("float with " + std::to_string(channels) + " channels");
                return false;
            }
            // 32- and 64-bit data alike as float samples, which a float target keeps.
            outBits = 32;
            outFloating = true;
            outChannels = std::min<int32_t>(channels, 2);
            break;
        case kTagALaw:
        case kTagMuLaw:
            if (channels < 1 || channels > 2) {
                Refuse(std::string(formatTag == kTagALaw ? "A-law" : "mu-law") + " with " +
                       std::to_string(channels) + " channels");
                return false;
            }
            outBits = 16;
            outChannels = channels;
            break;
        case kTagMsAdpcm:
            if (!ReadMsAdpcmExtension(format.data(), chunkSize)) {
                Refuse("Microsoft ADPCM with a malformed format");
                return false;
            }
            consumed = chunkSize;
            outBits = 16;
            outChannels = channels;
            break;
        case kTagImaAdpcm:
            if (!ReadImaAdpcmExtension(format.data(), chunkSize)) {
                Refuse("IMA ADPCM with a malformed format");
                return false;
            }
            consumed = chunkSize;
            outBits = 16;
            outChannels = channels;
            break;
        case kTagGsm:
            if (!ReadGsmExtension(chunkSize)) {
                Refuse("GSM 06.10 with a malformed format");
                return false;
            }
            consumed = kGsmFormatBytes;
            outBits = 16;
            outChannels = channels;
            break;
        case kTagMpeg:
        case kTagMpegLayer3:
            // Channels, rate and width come from the MPEG stream at the "data" chunk.
            mpeg_ = std::make_unique<CMp3Decoder>();
            break;
        default:
            Refuse("format tag " + HexTag(formatTag));
            return false;
    }
    formatAccepted_ = true;
    return chunkSize <= consumed || SkipBytes(chunkSize - consumed);
}

namespace {

// A GUID as it is usually written: {00000001-0000-0010-8000-00AA00389B71}.
std::string GuidText(const uint8_t* guid) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  LoadLe32(guid), LoadLe16(guid + 4), LoadLe16(guid + 6), guid[8], guid[9],
                  guid[10], guid[11], guid[12], guid[13], guid[14], guid[15]);
    return text;
}

}  // namespace

// WAVE_FORMAT_EXTENSIBLE: after the 16 common bytes, the extension size (at least 22), the
// valid bits per sample, the speaker mask and the subformat GUID, whose first two bytes are
// the plain format tag it stands for. Only PCM, float, A-law and mu-law are taken; the plain
// tag then replaces 0xFFFE and the file is read exactly as the plain form.
bool CWavReader::ReadExtensibleFormat(uint32_t chunkSize) {
    if (chunkSize < kExtensibleFormatBytes) {
        Refuse("extensible format in a " + std::to_string(chunkSize) + "-byte format chunk");
        return false;
    }
    std::array<uint8_t, kExtensibleFormatBytes - kFormatBytes> extension{};
    if (std::fread(extension.data(), 1, extension.size(), file_.get()) != extension.size()) {
        return false;
    }
    extraSize = LoadLe16(extension.data());
    if (extraSize < kExtensibleFormatBytes - kFormatBytes - 2) {
        Refuse("extensible format with a " + std::to_string(extraSize) + "-byte extension");
        return false;
    }
    validBitsPerSample = LoadLe16(extension.data() + 2);
    channelMask = LoadLe32(extension.data() + 4);
    const uint8_t* guid = extension.data() + 8;
    const uint16_t subformat = LoadLe16(guid);
    const bool knownTag = subformat == kTagPcm || subformat == kTagFloat || subformat == kTagALaw ||
                          subformat == kTagMuLaw;
    if (!knownTag || std::memcmp(guid + 2, kGuidTail.data(), kGuidTail.size()) != 0) {
        Refuse("extensible subformat " + GuidText(guid));
        return false;
    }
    // Some writers leave the valid bits at 0: the container width holds then.
    if (validBitsPerSample == 0) validBitsPerSample = bitsPerSample;
    if (validBitsPerSample > bitsPerSample) {
        Refuse(std::to_string(validBitsPerSample) + " valid bits in a " +
               std::to_string(bitsPerSample) + "-bit container");
        return false;
    }
    extensible = true;
    formatTag = subformat;
    return true;
}

// The extension must hold its size field, the samples per block, the pair count and every
// coefficient pair it announces, all inside the chunk.
bool CWavReader::ReadMsAdpcmExtension(const uint8_t* formatBytes, uint32_t chunkSize) {
    if (!AdpcmLayoutUsable(channels, blockAlign, kMsHeaderBytesPerChannel)) return false;
    if (chunkSize < kFormatBytes + 6) return false;
    const uint64_t extra = chunkSize - kFormatBytes;

    std::vector<uint8_t> description(CMsAdpcmDecoder::kDescriptionHeadBytes);
    std::memcpy(description.data(), formatBytes, kFormatBytes);
    if (std::fread(description.data() + kFormatBytes, 1, 6, file_.get()) != 6) return false;
    extraSize = LoadLe16(description.data() + 16);
    const uint16_t samplesPerBlock = LoadLe16(description.data() + 18);
    const uint16_t pairs = LoadLe16(description.data() + 20);
    // Each block starts with two literal frames, so a block describes at least two.
    if (extraSize < 4 || pairs < 1 || samplesPerBlock < 2) return false;
    if (6 + 4 * static_cast<uint64_t>(pairs) > extra) return false;

    description.resize(CMsAdpcmDecoder::kDescriptionHeadBytes + 4 * std::size_t{pairs});
    const std::size_t pairBytes = 4 * std::size_t{pairs};
    if (std::fread(description.data() + CMsAdpcmDecoder::kDescriptionHeadBytes, 1, pairBytes,
                   file_.get()) != pairBytes) {
        return false;
    }
    msAdpcm_ = std::make_unique<CMsAdpcmDecoder>();
    if (!msAdpcm_->SetFormat(description)) return false;
    const uint64_t read = 6 + pairBytes;
    return extra <= read || SkipBytes(extra - read);
}

bool CWavReader::ReadImaAdpcmExtension(const uint8_t* formatBytes, uint32_t chunkSize) {
    if (!AdpcmLayoutUsable(channels, blockAlign, kImaHeaderBytesPerChannel)) return false;
    if (chunkSize < kFormatBytes + 4) return false;
    std::array<uint8_t, CImaAdpcmDecoder::kDescriptionBytes> description{};
    std::memcpy(description.data(), formatBytes, kFormatBytes);
    if (std::fread(description.data() + kFormatBytes, 1, 4, file_.get()) != 4) return false;
    extraSize = LoadLe16(description.data() + 16);
    const uint16_t samplesPerBlock = LoadLe16(description.data() + 18);
    if (extraSize < 2 || samplesPerBlock < 1) return false;
    imaAdpcm_ = std::make_unique<CImaAdpcmDecoder>();
    if (!imaAdpcm_->SetFormat(description)) return false;
    const uint64_t extra = chunkSize - kFormatBytes;
    return extra <= 4 || SkipBytes(extra - 4);
}

// GSM 06.10 in WAV is one layout only: 65-byte blocks of 320 samples. Delivery handles one or
// two channels.
bool CWavReader::ReadGsmExtension(uint32_t chunkSize) {
    if (blockAlign != GsmBlockDecoder::kBlockBytes || chunkSize < kGsmFormatBytes) return false;
    if (channels < 1 || channels > 2) return false;
    std::array<uint8_t, 4> extension{};
    if (std::fread(extension.data(), 1, 4, file_.get()) != 4) return false;
    extraSize = LoadLe16(extension.data());
    return extraSize >= 2 && LoadLe16(extension.data() + 2) == kGsmSamplesPerBlock;
}

// The "ds64" chunk of an RF64 file: the 64-bit RIFF size, data size and sample count, then a
// table of other chunks' sizes, which only chunks this reader skips would need.
bool CWavReader::ReadDs64Chunk(uint32_t chunkSize) {
    constexpr uint32_t kSizesBytes = 24;
    if (chunkSize < kSizesBytes) return SkipBytes(chunkSize);
    std::array<uint8_t, kSizesBytes> sizes{};
    if (std::fread(sizes.data(), 1, sizes.size(), file_.get()) != sizes.size()) return false;
    ds64DataSize_ = LoadLe64(sizes.data() + 8);
    return SkipBytes(chunkSize - kSizesBytes);
}

bool CWavReader::StartData(uint32_t chunkSize) {
    if (!formatAccepted_) return false;
    constexpr uint32_t kSizeInDs64 = 0xFFFFFFFF;
    uint64_t bytes = chunkSize;
    bool stated = chunkSize != 0;
    struct stat info {};
    const off_t position = ftello(file_.get());
    const bool sizeKnown = fstat(fileno(file_.get()), &info) == 0 && position >= 0;
    const uint64_t rest =
        sizeKnown && info.st_size > position ? static_cast<uint64_t>(info.st_size - position) : 0;
    if (rf64 && chunkSize == kSizeInDs64 && ds64DataSize_ > 0) {
        bytes = ds64DataSize_;
    } else if (chunkSize == 0 && rest > 0) {
        // A writer that never came back to fill in the size: the data runs to the end of file.
        bytes = rest;
    } else if (chunkSize == kSizeInDs64 && (rest > kSizeInDs64 || sizeKnown)) {
        // The largest value is a placeholder: a plain RIFF file grown past 4 GiB, or one written
        // to a pipe, which could not come back to fill in the size. The data is the rest of the
        // file.
        bytes = rest;
        stated = false;
    }
    // The length never exceeds what the file holds. A stated size beyond it is a file cut
    // short: its stated length is kept for the warning only.
    statedSamples_ = 0;
    if (sizeKnown && bytes > rest) {
        if (!mpeg_) statedSamples_ = SamplesIn(bytes);
        bytes = rest;
    }
    dataSize = dataRemaining = bytes;
    lengthStated = stated && !mpeg_;

    if (mpeg_) return StartMpegData();
    totalSamples = SamplesIn(dataSize);
    return true;
}

uint32_t CWavReader::SamplesIn(uint64_t size) const {
    switch (formatTag) {
        case kTagMsAdpcm:
            return ClampToU32(size * msAdpcm_->samplesPerBlock() / blockAlign);
        case kTagImaAdpcm:
            return ClampToU32(size * imaAdpcm_->samplesPerBlock() / blockAlign);
        case kTagGsm:
            return ClampToU32(size * GsmBlockDecoder::kBlockSamples / GsmBlockDecoder::kBlockBytes);
        default:
            return bitsPerSample == 0 ? 0 : ClampToU32(size * 8 / bitsPerSample / channels);
    }
}

// The MPEG decoder searches its first frame from the start of the data on this reader's own
// stream; the stream's properties replace those of the "fmt " chunk.
bool CWavReader::StartMpegData() {
    // Only the data chunk is MPEG audio; chunks after it are not fed to the decoder.
    if (!mpeg_->Attach(file_.get(), path_, static_cast<int64_t>(dataSize))) {
        openFailure_ = Reason(ReasonCode::WavNoMpegFrame);
        return false;
    }
    outBits = 16;
    totalSamples = mpeg_->totalSamples();
    lengthStated = mpeg_->lengthStated();
    channels = static_cast<uint16_t>(mpeg_->channels());
    outChannels = mpeg_->channels();
    sampleRate = static_cast<uint32_t>(mpeg_->sampleRate());
    return true;
}

bool CWavReader::PrepareRead() {
    if (!file_ || !formatAccepted_) return false;
    chunkReader_ = nullptr;
    blockPosition_ = 0;
    switch (formatTag) {
        case kTagPcm:
            switch (bitsPerSample) {
                case 8:
                    chunkReader_ = &CWavReader::ReadPcm8;
                    return PrepareFrameReader(1);
                case 16:
                    chunkReader_ = &CWavReader::ReadPcm16;
                    return PrepareFrameReader(2);
                case 24:
                    chunkReader_ = &CWavReader::ReadPcm24;
                    return PrepareFrameReader(3);
                case 32:
                    chunkReader_ = &CWavReader::ReadPcm32;
                    return PrepareFrameReader(4);
            }
            return false;
        case kTagFloat:
            if (bitsPerSample == 32) {
                chunkReader_ = &CWavReader::ReadFloat32;
                return PrepareFrameReader(4);
            }
            if (bitsPerSample == 64) {
                chunkReader_ = &CWavReader::ReadFloat64;
                return PrepareFrameReader(8);
            }
            Refuse(std::to_string(bitsPerSample) + "-bit float");
            return false;
        case kTagALaw:
        case kTagMuLaw:
            sampleExpander_ = formatTag == kTagALaw ? &ALawToLinear : &MuLawToLinear;
            chunkReader_ = &CWavReader::ReadG711;
            return PrepareFrameReader(1);
        case kTagMsAdpcm:
            return PrepareBlockReader(blockAlign, msAdpcm_->samplesPerBlock() * outChannels);
        case kTagImaAdpcm:
            return PrepareBlockReader(blockAlign, imaAdpcm_->samplesPerBlock() * outChannels);
        case kTagGsm:
            gsm_ = GsmBlockDecoder::Create();
            if (!gsm_) return false;
            return PrepareBlockReader(GsmBlockDecoder::kBlockBytes, GsmBlockDecoder::kBlockSamples);
        case kTagMpeg:
        case kTagMpegLayer3:
            if (!mpeg_) return false;
            blockBytes_ = blockAlign;
            blockSamples_ = outChannels * kMaxChunkSamples;
            chunkReader_ = &CWavReader::ReadMpeg;
            return true;
    }
    return false;
}

bool CWavReader::PrepareFrameReader(int32_t bytesPerSample) {
    downmix_.reset();
    if (downmixWanted_ && channels > 2 && channels <= kMaxMixChannels) {
        downmix_ = std::make_unique<StereoDownmix>(WavSpeakers(channelMask, channels));
    }
    blockBytes_ = channels * kMaxChunkSamples * bytesPerSample;
    blockSamples_ = outChannels * kMaxChunkSamples;
    blockBuffer_.assign(static_cast<std::size_t>(blockBytes_), 0);
    return true;
}

bool CWavReader::PrepareBlockReader(int32_t bytes, int32_t samples) {
    blockBytes_ = bytes;
    blockSamples_ = samples;
    blockBuffer_.assign(static_cast<std::size_t>(bytes), 0);
    decoded_.assign(static_cast<std::size_t>(samples), 0);
    chunkReader_ = &CWavReader::ReadBlocks;
    return true;
}

bool CWavReader::ReadMpeg(PcmChunk& chunk) {
    if (mpeg_->Read(chunk)) return chunk.count > 0;
    readFailure = mpeg_->readFailure();
    return false;
}

bool CWavReader::ReadChunk(PcmChunk& chunk) {
    chunk.count = 0;
    if (!chunkReader_ || !file_) return false;
    return (this->*chunkReader_)(chunk);
}

std::vector<Reason> CWavReader::Warnings() const {
    if (mpeg_) return mpeg_->warnings();
    if (statedSamples_ > totalSamples) {
        Reason ends(ReasonCode::SourceEndsEarly);
        ends.position = totalSamples;
        ends.total = statedSamples_;
        ends.rate = static_cast<int32_t>(sampleRate);
        return {ends};
    }
    return {};
}

void CWavReader::Close() {
    chunkReader_ = nullptr;
    downmix_.reset();
    sampleExpander_ = nullptr;
    mpeg_.reset();
    gsm_.reset();
    imaAdpcm_.reset();
    msAdpcm_.reset();
    file_.reset();
    std::vector<uint8_t>().swap(blockBuffer_);
    std::vector<int16_t>().swap(decoded_);
}

}  // namespace sonalto
