#include "codecs/encoders/ogg_encoder.h"

#include <fcntl.h>
#include <ogg/ogg.h>
#include <stdio.h>
#include <unistd.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/owned_file.h"
#include "base/text_encoding.h"

namespace sonalto {
namespace {

// Full scale of a 16-bit sample as the float libvorbis analyses.
constexpr float kSampleScale = 1.0f / 32768.0f;

// A libvorbis or libogg record, zero-filled from the start and cleared on destruction. Every
// clear function of these libraries is harmless on a zero-filled record, so the owner can be
// in place before the record is initialised and whatever an init left behind is released.
template <typename Record, auto Clear>
class ClearedRecord {
  public:
    ClearedRecord() { std::memset(&record_, 0, sizeof record_); }
    ~ClearedRecord() { Clear(&record_); }
    ClearedRecord(const ClearedRecord&) = delete;
    ClearedRecord& operator=(const ClearedRecord&) = delete;

    Record* get() { return &record_; }

  private:
    Record record_;
};

}  // namespace

// Members are destroyed in reverse order: the file first, then the Ogg stream, the block,
// the analysis state, the comments and the stream description.
struct COggEncoder::Stream {
    Stream() {
        vorbis_info_init(info.get());
        vorbis_comment_init(comment.get());
    }

    ClearedRecord<vorbis_info, vorbis_info_clear> info;
    ClearedRecord<vorbis_comment, vorbis_comment_clear> comment;
    ClearedRecord<vorbis_dsp_state, vorbis_dsp_clear> dsp;
    ClearedRecord<vorbis_block, vorbis_block_clear> block;
    ClearedRecord<ogg_stream_state, ogg_stream_clear> ogg;
    OwnedFile file;
    // The three header packets as written, and the bytes of the pages that hold them, for a
    // comment header written again (RewriteComments).
    struct HeaderPacket {
        std::vector<unsigned char> bytes;
        long bos = 0;
        ogg_int64_t granule = 0;
        ogg_int64_t number = 0;
    };
    std::vector<HeaderPacket> headers;
    std::size_t headerPageBytes = 0;
    bool configured = false;  // Setup succeeded
    bool streaming = false;   // headers written, analysis running
    bool ended = false;       // end of stream sent to the analysis
    bool writeFailed = false;
};

namespace {

// False, with errno set by the failed write, when the page did not reach the file whole.
bool WritePage(std::FILE* file, const ogg_page& page) {
    const auto headerSize = static_cast<std::size_t>(page.header_len);
    const auto bodySize = static_cast<std::size_t>(page.body_len);
    return std::fwrite(page.header, 1, headerSize, file) == headerSize &&
           std::fwrite(page.body, 1, bodySize, file) == bodySize;
}

// The pages of the header packets, flushed so that the audio starts on a page of its own.
std::vector<unsigned char> HeaderPages(ogg_stream_state* ogg) {
    std::vector<unsigned char> bytes;
    ogg_page page;
    while (ogg_stream_flush(ogg, &page) != 0) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
    return bytes;
}

void AddEntries(vorbis_comment* comments, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const std::optional<std::string> utf8 = AnsiToUtf8(entry);
        if (!utf8 || utf8->find('=') == std::string::npos || utf8->front() == '=') continue;
        vorbis_comment_add(comments, utf8->c_str());
    }
}

void AddComment(vorbis_comment* comments, const char* key, const std::string& text) {
    if (text.empty()) return;
    const std::optional<std::string> utf8 = AnsiToUtf8(text);
    if (utf8) vorbis_comment_add_tag(comments, key, utf8->c_str());
}

std::mt19937 SeededGenerator() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
}

}  // namespace

COggEncoder::COggEncoder() : serialSource_(SeededGenerator()) {}

COggEncoder::~COggEncoder() {
    Close();
}

bool COggEncoder::Open(const std::string& path) {
    Close();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        writeError_ = errno;
        return false;
    }
    return Open(descriptor);
}

bool COggEncoder::Open(int descriptor) {
    Close();
    writeError_ = 0;
    auto stream = std::make_unique<Stream>();
    stream->file.reset(descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb"));
    if (!stream->file) {
        writeError_ = descriptor < 0 ? EBADF : errno;
        if (descriptor >= 0) ::close(descriptor);
        return false;
    }
    stream_ = std::move(stream);
    return true;
}

bool COggEncoder::Setup(int32_t sampleRate, int32_t channels, int32_t nominalBitRate) {
    vorbis_info* info = FreshDescription(sampleRate, channels);
    if (info == nullptr) return false;
    // Nominal rate only, then rate management off: libvorbis encodes at the quality it
    // associates with that rate, free to vary the rate per packet.
    if (vorbis_encode_setup_managed(info, channels, sampleRate, -1, nominalBitRate, -1) != 0) {
        return false;
    }
    if (vorbis_encode_ctl(info, OV_ECTL_RATEMANAGE2_SET, nullptr) != 0) return false;
    if (vorbis_encode_setup_init(info) != 0) return false;
    stream_->configured = true;
    return true;
}

bool COggEncoder::SetupQuality(int32_t sampleRate, int32_t channels, float quality) {
    vorbis_info* info = FreshDescription(sampleRate, channels);
    if (info == nullptr) return false;
    if (vorbis_encode_setup_vbr(info, channels, sampleRate, quality) != 0) return false;
    if (vorbis_encode_setup_init(info) != 0) return false;
    stream_->configured = true;
    return true;
}

vorbis_info* COggEncoder::FreshDescription(int32_t sampleRate, int32_t channels) {
    if (!stream_ || stream_->streaming) return nullptr;
    // Encode fills one or two analysis channels, never more.
    if (channels < 1 || channels > 2) return nullptr;
    sampleRate_ = sampleRate;
    channels_ = channels;
    if (stream_->configured) {
        // A second set-up starts from a fresh description.
        vorbis_info_clear(stream_->info.get());
        vorbis_info_init(stream_->info.get());
        stream_->configured = false;
    }
    return stream_->info.get();
}

void COggEncoder::AddComments(const TagTexts& texts) {
    if (!stream_ || stream_->streaming) return;
    vorbis_comment* comments = stream_->comment.get();
    AddComment(comments, "TITLE", texts.title);
    AddComment(comments, "ARTIST", texts.artist);
    AddComment(comments, "ALBUM", texts.album);
    AddComment(comments, "DATE", texts.year);
    AddComment(comments, "GENRE", texts.genre);
    AddComment(comments, "COMMENT", texts.comment);
    if (LeadingTrackNumber(texts.track) > 0) AddComment(comments, "TRACKNUMBER", texts.track);
}

void COggEncoder::AddComments(const std::vector<std::string>& entries) {
    if (!stream_ || stream_->streaming) return;
    AddEntries(stream_->comment.get(), entries);
}

std::vector<std::string> COggEncoder::Comments() const {
    std::vector<std::string> all;
    if (!stream_) return all;
    const vorbis_comment& record = *stream_->comment.get();
    for (int i = 0; i < record.comments; ++i) {
        all.emplace_back(record.user_comments[i],
                         static_cast<std::size_t>(record.comment_lengths[i]));
    }
    return all;
}

bool COggEncoder::WriteHeaders() {
    if (!stream_ || !stream_->configured || stream_->streaming) return false;
    Stream& s = *stream_;
    if (vorbis_analysis_init(s.dsp.get(), s.info.get()) != 0) return false;
    if (vorbis_block_init(s.dsp.get(), s.block.get()) != 0) return false;
    std::uniform_int_distribution<int> serials(0, std::numeric_limits<int>::max());
    if (ogg_stream_init(s.ogg.get(), serials(serialSource_)) != 0) return false;

    ogg_packet identification, comments, codebooks;
    if (vorbis_analysis_headerout(s.dsp.get(), s.comment.get(), &identification, &comments,
                                  &codebooks) != 0) {
        return false;
    }
    for (ogg_packet* packet : {&identification, &comments, &codebooks}) {
        ogg_stream_packetin(s.ogg.get(), packet);
        s.headers.push_back(Stream::HeaderPacket{
            std::vector<unsigned char>(packet->packet, packet->packet + packet->bytes),
            packet->b_o_s, packet->granulepos, packet->packetno});
    }
    s.streaming = true;

    const std::vector<unsigned char> pages = HeaderPages(s.ogg.get());
    s.headerPageBytes = pages.size();
    if (std::fwrite(pages.data(), 1, pages.size(), s.file.get()) != pages.size()) WriteFailed();
    return !s.writeFailed;
}

bool COggEncoder::RewriteComments(const std::vector<std::string>& entries) {
    if (!stream_ || !stream_->streaming || stream_->ended || stream_->headers.size() != 3) {
        return false;
    }
    Stream& s = *stream_;
    ClearedRecord<vorbis_comment, vorbis_comment_clear> fresh;
    vorbis_comment_init(fresh.get());
    AddEntries(fresh.get(), entries);
    ogg_packet packet;
    if (vorbis_commentheader_out(fresh.get(), &packet) != 0) return false;
    std::vector<unsigned char> comment(packet.packet, packet.packet + packet.bytes);
    ogg_packet_clear(&packet);
    // Decoders stop at the framing bit; what follows it is padding, as taggers leave it.
    if (comment.size() > s.headers[1].bytes.size()) return false;
    comment.resize(s.headers[1].bytes.size(), 0);

    ClearedRecord<ogg_stream_state, ogg_stream_clear> ogg;
    if (ogg_stream_init(ogg.get(), s.ogg.get()->serialno) != 0) return false;
    for (std::size_t i = 0; i < s.headers.size(); ++i) {
        std::vector<unsigned char>& bytes = i == 1 ? comment : s.headers[i].bytes;
        ogg_packet header{bytes.data(),         static_cast<long>(bytes.size()),
                          s.headers[i].bos,     0,
                          s.headers[i].granule, s.headers[i].number};
        ogg_stream_packetin(ogg.get(), &header);
    }
    const std::vector<unsigned char> pages = HeaderPages(ogg.get());
    if (pages.size() != s.headerPageBytes) return false;
    // The same stream, positioned back to its start: the file is never reopened by name.
    if (std::fseek(s.file.get(), 0, SEEK_SET) != 0 ||
        std::fwrite(pages.data(), 1, pages.size(), s.file.get()) != pages.size() ||
        std::fseek(s.file.get(), 0, SEEK_END) != 0) {
        WriteFailed();
        return false;
    }
    vorbis_comment_clear(s.comment.get());
    vorbis_comment_init(s.comment.get());
    AddEntries(s.comment.get(), entries);
    s.headers[1].bytes = std::move(comment);
    return true;
}

bool COggEncoder::Encode(const int16_t* left, const int16_t* right, int32_t count) {
    return EncodeSamples(left, right, count, kSampleScale);
}

bool COggEncoder::EncodeFloat(const float* left, const float* right, int32_t count) {
    return EncodeSamples(left, right, count, 1.0f);
}

template <typename Sample>
bool COggEncoder::EncodeSamples(const Sample* left, const Sample* right, int32_t count,
                                float scale) {
    if (!stream_ || !stream_->streaming) return false;
    Stream& s = *stream_;
    if (s.ended) return count <= 0 && !s.writeFailed;

    if (count > 0) {
        if (left == nullptr || (channels_ == 2 && right == nullptr)) return false;
        float** buffer = vorbis_analysis_buffer(s.dsp.get(), count);
        for (int32_t i = 0; i < count; ++i) buffer[0][i] = static_cast<float>(left[i]) * scale;
        if (channels_ == 2) {
            for (int32_t i = 0; i < count; ++i) {
                buffer[1][i] = static_cast<float>(right[i]) * scale;
            }
        }
        vorbis_analysis_wrote(s.dsp.get(), count);
    } else {
        vorbis_analysis_wrote(s.dsp.get(), 0);
        s.ended = true;
    }

    bool endPageWritten = false;
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(s.dsp.get(), s.block.get()) == 1) {
        vorbis_analysis(s.block.get(), nullptr);
        vorbis_bitrate_addblock(s.block.get());
        while (vorbis_bitrate_flushpacket(s.dsp.get(), &packet) != 0) {
            ogg_stream_packetin(s.ogg.get(), &packet);
            while (!endPageWritten && ogg_stream_pageout(s.ogg.get(), &page) != 0) {
                if (!WritePage(s.file.get(), page)) WriteFailed();
                if (ogg_page_eos(&page) != 0) endPageWritten = true;
            }
        }
    }
    return !s.writeFailed;
}

void COggEncoder::WriteFailed() {
    if (writeError_ == 0) writeError_ = errno;
    if (stream_) stream_->writeFailed = true;
}

bool COggEncoder::Close() {
    bool complete = true;
    if (stream_) {
        if (stream_->file && std::fclose(stream_->file.release()) != 0) {
            WriteFailed();
            complete = false;
        }
        if (stream_->writeFailed) complete = false;
        stream_.reset();
    }
    sampleRate_ = 0;
    channels_ = 0;
    return complete;
}

std::optional<std::string> AnsiToUtf8(const std::string& text) {
    // The text ends at its first zero byte, as a comment value must.
    const std::string_view content(text.c_str());
    if (content.empty()) return std::nullopt;
    return NormaliseUtf8(content);
}

}  // namespace sonalto
