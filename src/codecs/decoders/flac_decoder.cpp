/*
 * Decodes a FLAC stream, native or in Ogg, into mono or stereo PCM chunks through libFLAC's
 * callback interface. Open walks the metadata, which fills the public properties, and builds the
 * channel fold from them. Read then drives the decoder one step at a time; each decoded frame
 * comes back through the write callback, is brought to the delivered width, folded and stored in
 * one of two blocks, from which chunks are handed out. The block is refilled only once it is
 * drained, and the MD5 result is known only when the stream has been read to its end.
 */
#include "codecs/decoders/flac_decoder.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "base/system_message.h"
#include "base/text_encoding.h"
#include "codecs/decoders/flac_length.h"
#include "codecs/processing/stereo_downmix.h"
#include "tags/vorbis_comment_tags.h"

namespace sonalto {
namespace {

using namespace speaker;

// The channel order FLAC fixes for one to eight channels.
std::vector<uint32_t> FlacSpeakers(int channels) {
    // The position in each list is the channel's index in libFLAC's buffers, so the order matters
    // as much as the content. Open rejects counts below one before it asks; the default serves
    // eight, the most FLAC allows.
    switch (channels) {
        case 1:
            return {kFrontCenter};
        case 2:
            return {kFrontLeft, kFrontRight};
        case 3:
            return {kFrontLeft, kFrontRight, kFrontCenter};
        case 4:
            return {kFrontLeft, kFrontRight, kBackLeft, kBackRight};
        case 5:
            return {kFrontLeft, kFrontRight, kFrontCenter, kBackLeft, kBackRight};
        case 6:
            return {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight};
        case 7:
            return {kFrontLeft,  kFrontRight, kFrontCenter, kLowFrequency,
                    kBackCenter, kSideLeft,   kSideRight};
        default:
            return {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency,
                    kBackLeft,  kBackRight,  kSideLeft,    kSideRight};
    }
}

// A sample of a FLAC frame's width at the delivered width: narrower samples are shifted up;
// a frame is never wider than its stream (STREAMINFO's width picks the delivered one).
template <typename Sample>
Sample ToWidth(int32_t sample, uint32_t bits, uint32_t width) {
    // Equal widths land here too, with a shift of zero.
    if (bits >= width) return static_cast<Sample>(sample >> (bits - width));
    // The shift is done unsigned because shifting a negative value left was undefined before
    // C++20. A 12-bit 2047 at width 16 moves up 4 bits to 32752, and -1 becomes -16. TakeFrame
    // refuses a width of 0, which at 32 bits delivered would shift by the full 32.
    return static_cast<Sample>(static_cast<uint32_t>(sample) << (width - bits));
}

// A file that cannot be opened or is shorter than four bytes counts as not Ogg, so Open tries it
// as native FLAC and works out the reason for failure there.
bool StartsWithOggPage(const std::string& path) {
    std::array<char, 4> magic{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    const bool read = std::fread(magic.data(), 1, magic.size(), file) == magic.size();
    std::fclose(file);
    return read && std::memcmp(magic.data(), "OggS", 4) == 0;
}

}  // namespace

// The C callbacks, with the decoder object as their client data.
struct CFlacDecoder::Callbacks {
    static FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder*,
                                                const FLAC__Frame* frame,
                                                const FLAC__int32* const buffer[], void* client) {
        // This runs inside the process call made by Read. The abort status stops libFLAC, and
        // frameRefused_ stays set for Read to see.
        auto* self = static_cast<CFlacDecoder*>(client);
        self->TakeFrame(buffer, frame->header.blocksize, frame->header.channels,
                        frame->header.bits_per_sample);
        return self->frameRefused_ ? FLAC__STREAM_DECODER_WRITE_STATUS_ABORT
                                   : FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void Metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block,
                         void* client) {
        // libFLAC's metadata block is only valid during this call, so everything kept is copied
        // out of it.
        auto* self = static_cast<CFlacDecoder*>(client);
        switch (block->type) {
            case FLAC__METADATA_TYPE_STREAMINFO: {
                const FLAC__StreamMetadata_StreamInfo& info = block->data.stream_info;
                self->channels = static_cast<int32_t>(info.channels);
                self->sampleRate = static_cast<int32_t>(info.sample_rate);
                self->bitsPerSample = static_cast<int32_t>(info.bits_per_sample);
                self->totalSamples = info.total_samples;
                // Sixteen zero bytes are FLAC's way of saying that no signature was stored, so a
                // single nonzero byte is enough.
                self->hasMd5 = std::any_of(std::begin(info.md5sum), std::end(info.md5sum),
                                           [](FLAC__byte b) { return b != 0; });
                std::copy(std::begin(info.md5sum), std::end(info.md5sum), self->md5.begin());
                break;
            }
            case FLAC__METADATA_TYPE_VORBIS_COMMENT: {
                const FLAC__StreamMetadata_VorbisComment& record = block->data.vorbis_comment;
                for (uint32_t i = 0; i < record.num_comments; ++i) {
                    const FLAC__StreamMetadata_VorbisComment_Entry& entry = record.comments[i];
                    if (entry.entry == nullptr) continue;
                    const auto* bytes = reinterpret_cast<const char*>(entry.entry);
                    // A comment ends at a zero byte, as Vorbis comment readers take it.
                    const std::string_view text(bytes, strnlen(bytes, entry.length));
                    // Keeps the promise that every entry has a key: "ARTIST=" stays with an empty
                    // value, a bare "ARTIST" is dropped.
                    if (text.find('=') == std::string_view::npos) continue;
                    self->comments.push_back(NormaliseUtf8(text));
                }
                break;
            }
            case FLAC__METADATA_TYPE_PICTURE: {
                const FLAC__StreamMetadata_Picture& block_picture = block->data.picture;
                TagPicture picture;
                if (block_picture.mime_type != nullptr) picture.mimeType = block_picture.mime_type;
                if (block_picture.description != nullptr) {
                    picture.description =
                        NormaliseUtf8(reinterpret_cast<const char*>(block_picture.description));
                }
                picture.type = static_cast<uint32_t>(block_picture.type);
                // A picture without data is still listed, with its type and texts.
                if (block_picture.data != nullptr) {
                    picture.data.assign(block_picture.data,
                                        block_picture.data + block_picture.data_length);
                }
                self->pictures.push_back(std::move(picture));
                break;
            }
            default:
                break;
        }
    }

    static void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client) {
        // Lost sync, a bad header or a frame that fails its CRC: the decoder resynchronises at
        // the next frame, and the stream goes on with a hole.
        ++static_cast<CFlacDecoder*>(client)->badFrames_;
    }
};

// Ties the decoder's lifetime to stream_. The pointer is null when libFLAC could not allocate,
// which Open checks; a copy would delete the same decoder twice.
struct CFlacDecoder::Stream {
    Stream() : decoder(FLAC__stream_decoder_new()) {}
    ~Stream() {
        if (decoder != nullptr) FLAC__stream_decoder_delete(decoder);  // finishes and closes
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    FLAC__StreamDecoder* decoder;
};

// Constructor and destructor are defaulted here, not in the header, because the unique_ptr needs
// the complete Stream type to delete it.
CFlacDecoder::CFlacDecoder() = default;

CFlacDecoder::~CFlacDecoder() = default;

// The lists must be emptied because the metadata callback appends to them. The downmix choice is
// left alone and so carries over to the next Open.
void CFlacDecoder::ResetProperties() {
    inOgg = false;
    channels = sampleRate = bitsPerSample = 0;
    totalSamples = 0;
    hasMd5 = false;
    md5 = {};
    comments.clear();
    pictures.clear();
    fold_.reset();
    block_.Clear();
    wideBlock_.Clear();
    ended_ = frameRefused_ = md5Mismatch_ = false;
    badFrames_ = 0;
}

void CFlacDecoder::Close() {
    stream_.reset();
    ResetProperties();
}

bool CFlacDecoder::Open(const std::string& path) {
    Close();
    openFailure_ = {};
    stream_ = std::make_unique<Stream>();
    if (stream_->decoder == nullptr) {
        stream_.reset();
        openFailure_ = Reason(ReasonCode::OutOfMemory);
        return false;
    }
    FLAC__StreamDecoder* decoder = stream_->decoder;
    // These settings must precede the init call, as libFLAC refuses them afterwards. By default it
    // reports only STREAMINFO, so comments and pictures have to be asked for.
    FLAC__stream_decoder_set_md5_checking(decoder, true);
    FLAC__stream_decoder_set_metadata_respond(decoder, FLAC__METADATA_TYPE_VORBIS_COMMENT);
    FLAC__stream_decoder_set_metadata_respond(decoder, FLAC__METADATA_TYPE_PICTURE);

    inOgg = StartsWithOggPage(path);
    const FLAC__StreamDecoderInitStatus status =
        inOgg ? FLAC__stream_decoder_init_ogg_file(decoder, path.c_str(), Callbacks::Write,
                                                   Callbacks::Metadata, Callbacks::Error, this)
              : FLAC__stream_decoder_init_file(decoder, path.c_str(), Callbacks::Write,
                                               Callbacks::Metadata, Callbacks::Error, this);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
        // An empty text means no trouble opening the file was found, so its content is blamed
        // instead.
        const std::string unreadable = OpenForReadingFailure(path);
        Close();
        openFailure_ = unreadable.empty() ? Reason(ReasonCode::NotFlacFile)
                                          : Reason(ReasonCode::CannotOpenFile, unreadable);
        return false;
    }
    // The metadata calls come before any audio; a stream without STREAMINFO is not FLAC.
    const bool read = FLAC__stream_decoder_process_until_end_of_metadata(decoder);
    // Close zeroed these three, so a zero here means STREAMINFO never arrived or stated nothing
    // usable.
    if (!read || sampleRate <= 0 || channels <= 0 || bitsPerSample <= 0) {
        // Saved first, because Close resets inOgg.
        const bool wasOgg = inOgg;
        Close();
        openFailure_ = Reason(wasOgg ? ReasonCode::OggHoldsNoFlac : ReasonCode::NotFlacFile);
        return false;
    }
    badFrames_ = 0;  // what the metadata walk complained of is not damaged audio
    // Both helpers open the file themselves, so this decoder keeps its place before the first
    // frame. They return 0 on failure, and Open still succeeds with the length unknown.
    if (totalSamples == 0) {
        // STREAMINFO does not know the length: the Ogg pages do, a native stream is counted.
        totalSamples = inOgg ? LastOggGranule(path) : CountFlacSamples(path);
    }
    // Needs the channel count from the metadata and must exist before the first frame arrives. The
    // downmix choice is taken here, so changing it later affects only the next Open.
    fold_.emplace(FlacSpeakers(channels), downmix_);
    return true;
}

void CFlacDecoder::TakeFrame(const int32_t* const* samples, uint32_t blockSize,
                             uint32_t frameChannels, uint32_t frameBits) {
    // The fold was built for the stream's channel count, so a frame with another count cannot be
    // folded. A differing sample width is accepted, since ToWidth converts each frame by its own.
    if (static_cast<int32_t>(frameChannels) != channels || frameBits == 0 || frameBits > 32) {
        frameRefused_ = true;
        return;
    }
    // The choice follows STREAMINFO's width, not the frame's, so Read looks in the same block that
    // is filled here.
    if (outBits() == 16) {
        FillBlock(block_, samples, blockSize, frameChannels, frameBits);
    } else {
        FillBlock(wideBlock_, samples, blockSize, frameChannels, frameBits);
    }
}

template <typename Block>
void CFlacDecoder::FillBlock(Block& block, const int32_t* const* samples, uint32_t blockSize,
                             uint32_t frameChannels, uint32_t frameBits) {
    using Sample = std::remove_reference_t<decltype(block.left(0))>;
    const auto width = static_cast<uint32_t>(outBits());
    block.Refill(blockSize);
    std::array<Sample, 8> frame{};
    // libFLAC delivers one array per channel, while the fold takes one sample of every channel at
    // a time, so each moment is gathered into frame first.
    for (uint32_t i = 0; i < blockSize; ++i) {
        for (uint32_t channel = 0; channel < frameChannels; ++channel) {
            frame[channel] = ToWidth<Sample>(samples[channel][i], frameBits, width);
        }
        // 24-bit and 32-bit streams share the wide block, so the sample type alone does not tell
        // the scale.
        fold_->Fold(frame.data(), block.left(i), block.right(i), static_cast<int32_t>(width));
    }
}

void CFlacDecoder::FinishStream() {
    // Finishing again would report true on a decoder already finished and so wipe out a mismatch.
    if (ended_) return;
    ended_ = true;
    // finish reports whether the audio matched the MD5 signature (true when there is none, or
    // when the check could not run).
    md5Mismatch_ = !FLAC__stream_decoder_finish(stream_->decoder);
}

bool CFlacDecoder::Read(PcmChunk& chunk) {
    chunk.count = 0;
    if (!stream_ || chunk.left == nullptr) {
        chunk.endOfStream = 1;
        return true;
    }
    const bool wide = outBits() > 16;
    auto drained = [&] { return wide ? wideBlock_.drained() : block_.drained(); };
    // A step may yield no samples, for instance at a damaged frame, so this repeats until there is
    // something to deliver. Samples left from a frame longer than a chunk go out first, without
    // decoding more.
    while (drained() && !ended_) {
        // Tested before each step because at the end of the stream process_single succeeds without
        // producing anything, and the loop would never leave.
        if (FLAC__stream_decoder_get_state(stream_->decoder) ==
            FLAC__STREAM_DECODER_END_OF_STREAM) {
            FinishStream();
            break;
        }
        if (!FLAC__stream_decoder_process_single(stream_->decoder) || frameRefused_) {
            // Only a fatal failure (memory, a read error, a frame that changes the layout)
            // stops libFLAC; damaged frames are skipped and counted.
            ended_ = true;
            // Setting ended_ above keeps later calls from driving the stopped decoder.
            // FinishStream is bypassed, so no signature verdict is recorded for audio that was
            // only partly decoded.
            chunk.endOfStream = 1;
            return false;
        }
    }
    if (wide) {
        wideBlock_.HandOut(chunk, outChannels() == 2);
    } else {
        block_.HandOut(chunk, outChannels() == 2);
    }
    return true;
}

Reason CFlacDecoder::Damage() const {
    if (badFrames_ == 0 && !md5Mismatch_) return {};
    Reason damage(ReasonCode::FlacAudioDamaged);
    // Both findings travel in one reason: three bad frames with a failed signature give position 3
    // and number 1.
    damage.position = badFrames_;
    damage.number = md5Mismatch_ ? 1 : 0;
    return damage;
}

std::vector<std::string> CFlacDecoder::AllComments() const {
    // Works on a copy, so the public list stays free of picture entries; five comments and two
    // pictures give seven entries, pictures last.
    std::vector<std::string> all = comments;
    for (const TagPicture& picture : pictures) {
        all.push_back("METADATA_BLOCK_PICTURE=" + PictureCommentValue(picture));
    }
    return all;
}

}  // namespace sonalto
