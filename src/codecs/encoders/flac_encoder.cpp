#include "codecs/encoders/flac_encoder.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "base/text_encoding.h"

namespace sonalto {
namespace {

// The flac tool's defaults: a seek point every ten seconds and 8 KiB of padding, enough for a
// tag editor to add a few fields without moving the audio.
constexpr uint32_t kSeekPointSeconds = 10;
constexpr uint32_t kPaddingBytes = 8192;
// A metadata block's length is a 24-bit field.
constexpr std::size_t kBlockLimit = (std::size_t{1} << 24) - 1;
// The comment block's own fields (the vendor string libFLAC puts there, its length, the count),
// with room to spare.
constexpr std::size_t kCommentBlockFrame = 256;
// A picture block's fixed fields: type, the two lengths of its texts, size, depth, colours and
// the data's length.
constexpr std::size_t kPictureBlockFrame = 32;

struct EncoderDeleter {
    void operator()(FLAC__StreamEncoder* encoder) const { FLAC__stream_encoder_delete(encoder); }
};
struct BlockDeleter {
    void operator()(FLAC__StreamMetadata* block) const { FLAC__metadata_object_delete(block); }
};
using OwnedBlock = std::unique_ptr<FLAC__StreamMetadata, BlockDeleter>;

OwnedBlock NewBlock(FLAC__MetadataType type) {
    return OwnedBlock(FLAC__metadata_object_new(type));
}

OwnedBlock PictureBlock(const TagPicture& picture) {
    if (kPictureBlockFrame + picture.mimeType.size() + picture.description.size() +
            picture.data.size() >
        kBlockLimit) {
        return nullptr;
    }
    OwnedBlock block = NewBlock(FLAC__METADATA_TYPE_PICTURE);
    if (!block) return nullptr;
    std::string mime = picture.mimeType;
    std::string description = picture.description;
    // libFLAC copies what it is given; the casts only drop const from its C interface.
    std::vector<FLAC__byte> data(picture.data.begin(), picture.data.end());
    block->data.picture.type =
        static_cast<FLAC__StreamMetadata_Picture_Type>(picture.DefinedType());
    if (!FLAC__metadata_object_picture_set_mime_type(block.get(), mime.data(), true) ||
        !FLAC__metadata_object_picture_set_description(
            block.get(), reinterpret_cast<FLAC__byte*>(description.data()), true) ||
        !FLAC__metadata_object_picture_set_data(block.get(), data.data(),
                                                static_cast<FLAC__uint32>(data.size()), true)) {
        return nullptr;
    }
    const char* violation = nullptr;
    if (!FLAC__format_picture_is_legal(&block->data.picture, &violation)) return nullptr;
    return block;
}

}  // namespace

struct CFlacEncoder::Stream {
    std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter> encoder{FLAC__stream_encoder_new()};
    // Kept until the stream ends: libFLAC writes the seek table again from its block.
    std::vector<OwnedBlock> blocks;
    std::vector<FLAC__StreamMetadata*> blockList;
    bool started = false;
    bool failed = false;
};

// The C callbacks, with the encoder object as their client data.
struct CFlacEncoder::Callbacks {
    static FLAC__StreamEncoderWriteStatus Write(const FLAC__StreamEncoder*,
                                                const FLAC__byte buffer[], size_t bytes,
                                                uint32_t samples, uint32_t, void* client) {
        auto* self = static_cast<CFlacEncoder*>(client);
        // Audio frames come with their samples, metadata with none; the frames follow the
        // metadata to the end of the file and are never rewritten.
        if (samples > 0) {
            if (!self->framesStarted_) {
                const off_t at = ::lseek(self->descriptor_, 0, SEEK_CUR);
                if (at < 0) return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
                self->frames_.start = static_cast<uint64_t>(at);
                self->framesStarted_ = true;
            }
            self->frameBytes_.Add(buffer, bytes);
        }
        if (!self->WriteAll(buffer, bytes)) return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
        if (samples > 0) self->StartWriteBack();
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }
    static FLAC__StreamEncoderSeekStatus Seek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* client) {
        auto* self = static_cast<CFlacEncoder*>(client);
        if (::lseek(self->descriptor_, static_cast<off_t>(offset), SEEK_SET) >= 0) {
            return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
        }
        if (self->writeError_ == 0) self->writeError_ = errno;
        return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
    }
    // The final STREAMINFO, at the end of the stream.
    static void Metadata(const FLAC__StreamEncoder*, const FLAC__StreamMetadata* block,
                         void* client) {
        if (block->type != FLAC__METADATA_TYPE_STREAMINFO) return;
        auto* self = static_cast<CFlacEncoder*>(client);
        self->frames_.totalSamples = block->data.stream_info.total_samples;
        std::copy(std::begin(block->data.stream_info.md5sum),
                  std::end(block->data.stream_info.md5sum), self->frames_.md5.begin());
    }
    static FLAC__StreamEncoderTellStatus Tell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* client) {
        auto* self = static_cast<CFlacEncoder*>(client);
        const off_t at = ::lseek(self->descriptor_, 0, SEEK_CUR);
        if (at < 0) return FLAC__STREAM_ENCODER_TELL_STATUS_ERROR;
        *offset = static_cast<FLAC__uint64>(at);
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }
};

bool CFlacEncoder::WriteAll(const uint8_t* buffer, std::size_t bytes) {
    while (bytes > 0) {
        const ssize_t written = ::write(descriptor_, buffer, bytes);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (writeError_ == 0) writeError_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        buffer += written;
        bytes -= static_cast<std::size_t>(written);
    }
    return true;
}

void CFlacEncoder::StartWriteBack() {
    // Only starts the writing, so that the flush at the end finds little left; a range the disk
    // cannot take is left to that flush, which reports it.
    const uint64_t written = frameBytes_.length();
    if (written - writeBackFrom_ < kWriteBackBytes) return;
    ::sync_file_range(descriptor_, static_cast<off64_t>(frames_.start + writeBackFrom_),
                      static_cast<off64_t>(written - writeBackFrom_), SYNC_FILE_RANGE_WRITE);
    writeBackFrom_ = written;
}

CFlacEncoder::CFlacEncoder() = default;

CFlacEncoder::~CFlacEncoder() {
    // An unfinished stream is abandoned: its file is the caller's to remove.
    stream_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool CFlacEncoder::Open(int descriptor) {
    if (descriptor_ >= 0 || stream_) {
        if (descriptor >= 0) ::close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    if (descriptor < 0) return false;
    stream_ = std::make_unique<Stream>();
    return stream_->encoder != nullptr;
}

bool CFlacEncoder::Start(const FlacStreamSetup& setup, const std::vector<std::string>& comments,
                         const std::vector<TagPicture>& pictures) {
    if (!stream_ || !stream_->encoder || stream_->started) return false;
    FLAC__StreamEncoder* encoder = stream_->encoder.get();
    const bool configured =
        FLAC__stream_encoder_set_verify(encoder, true) &&
        FLAC__stream_encoder_set_channels(encoder, static_cast<uint32_t>(setup.channels)) &&
        FLAC__stream_encoder_set_bits_per_sample(encoder,
                                                 static_cast<uint32_t>(setup.bitsPerSample)) &&
        FLAC__stream_encoder_set_sample_rate(encoder, static_cast<uint32_t>(setup.sampleRate)) &&
        FLAC__stream_encoder_set_compression_level(encoder,
                                                   static_cast<uint32_t>(setup.compression)) &&
        FLAC__stream_encoder_set_total_samples_estimate(encoder, setup.expectedSamples);
    if (!configured) return false;

    OwnedBlock seekTable = NewBlock(FLAC__METADATA_TYPE_SEEKTABLE);
    OwnedBlock tag = NewBlock(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    OwnedBlock padding = NewBlock(FLAC__METADATA_TYPE_PADDING);
    if (!seekTable || !tag || !padding) return false;
    if (setup.expectedSamples > 0 && setup.sampleRate > 0 &&
        (!FLAC__metadata_object_seektable_template_append_spaced_points_by_samples(
             seekTable.get(), kSeekPointSeconds * static_cast<uint32_t>(setup.sampleRate),
             setup.expectedSamples) ||
         !FLAC__metadata_object_seektable_template_sort(seekTable.get(), true))) {
        return false;
    }
    comments_.clear();
    left_ = 0;
    std::size_t commentBytes = kCommentBlockFrame;
    for (const std::string& given : comments) {
        // As Vorbis comment readers take an entry: up to its first zero byte, in well-formed
        // UTF-8, with a key before its "=".
        const std::string comment = NormaliseUtf8(std::string_view(given.c_str()));
        const std::size_t equals = comment.find('=');
        const auto* bytes = reinterpret_cast<const FLAC__byte*>(comment.data());
        // An entry is its length and its text; the block holds what fits, in order.
        if (equals == 0 || equals == std::string::npos ||
            comment.size() > kBlockLimit - commentBytes - 4 ||
            !FLAC__format_vorbiscomment_entry_is_legal(bytes,
                                                       static_cast<uint32_t>(comment.size()))) {
            ++left_;
            continue;
        }
        commentBytes += 4 + comment.size();
        FLAC__StreamMetadata_VorbisComment_Entry entry{static_cast<FLAC__uint32>(comment.size()),
                                                       const_cast<FLAC__byte*>(bytes)};
        if (!FLAC__metadata_object_vorbiscomment_append_comment(tag.get(), entry, true)) {
            return false;
        }
        comments_.push_back(comment);
    }
    padding->length = kPaddingBytes;

    stream_->blocks.push_back(std::move(seekTable));
    stream_->blocks.push_back(std::move(tag));
    pictures_.clear();
    for (const TagPicture& picture : pictures) {
        if (OwnedBlock block = PictureBlock(picture)) {
            stream_->blocks.push_back(std::move(block));
            pictures_.push_back(picture);
        } else {
            ++left_;
        }
    }
    stream_->blocks.push_back(std::move(padding));
    for (const OwnedBlock& block : stream_->blocks) stream_->blockList.push_back(block.get());
    if (!FLAC__stream_encoder_set_metadata(encoder, stream_->blockList.data(),
                                           static_cast<uint32_t>(stream_->blockList.size()))) {
        return false;
    }

    const FLAC__StreamEncoderInitStatus status = FLAC__stream_encoder_init_stream(
        encoder, &Callbacks::Write, &Callbacks::Seek, &Callbacks::Tell, &Callbacks::Metadata, this);
    if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        refusal_ = status == FLAC__STREAM_ENCODER_INIT_STATUS_ENCODER_ERROR
                       ? std::string()
                       : FLAC__StreamEncoderInitStatusString[status];
        stream_->failed = true;
        return false;
    }
    stream_->started = true;
    return true;
}

bool CFlacEncoder::Encode(const int32_t* const* planes, uint32_t count) {
    if (!stream_ || !stream_->started || stream_->failed) return false;
    if (count == 0) return true;
    if (FLAC__stream_encoder_process(stream_->encoder.get(), planes, count)) return true;
    stream_->failed = true;
    return false;
}

bool CFlacEncoder::Finish() {
    if (!stream_ || !stream_->started) return false;
    // finish writes the last frame and seeks back to STREAMINFO and the seek table.
    const bool finished = FLAC__stream_encoder_finish(stream_->encoder.get()) && !stream_->failed;
    if (!finished) stream_->failed = true;
    // A stream without a sample has no frame: the frames start, and end, at the file's end.
    if (finished && !framesStarted_) {
        const off_t end = ::lseek(descriptor_, 0, SEEK_END);
        if (end < 0) {
            if (writeError_ == 0) writeError_ = errno;
        } else {
            frames_.start = static_cast<uint64_t>(end);
        }
    }
    frames_.length = frameBytes_.length();
    frames_.digest = frameBytes_.value();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && writeError_ == 0) writeError_ = errno;
    return finished && writeError_ == 0;
}

std::string CFlacEncoder::failure() const {
    if (!refusal_.empty()) return refusal_;
    if (!stream_ || !stream_->encoder) return {};
    switch (FLAC__stream_encoder_get_state(stream_->encoder.get())) {
        case FLAC__STREAM_ENCODER_VERIFY_MISMATCH_IN_AUDIO_DATA:
            return "a frame decoded back differently from its samples";
        case FLAC__STREAM_ENCODER_VERIFY_DECODER_ERROR:
            return "a frame could not be decoded back";
        case FLAC__STREAM_ENCODER_CLIENT_ERROR:
        case FLAC__STREAM_ENCODER_IO_ERROR:
            return "the file could not be written";
        case FLAC__STREAM_ENCODER_MEMORY_ALLOCATION_ERROR:
            return "out of memory";
        default:
            return {};
    }
}

}  // namespace sonalto
