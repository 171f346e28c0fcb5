/*
 * Encodes interleaved float samples into an Ogg Opus file through libopusenc. Open wraps the
 * descriptor in a stdio file, AddComments fills the comment record, and Start creates the encoder
 * from both, so comments have to come first. Encode passes samples to the library, which returns
 * finished pages through WritePage. The PageWriter inside Stream carries write failures from that
 * callback back to Encode and Finish, which copy the first error code into writeError_.
 */
#include "codecs/encoders/opus_encoder.h"

#include <opusenc.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "base/owned_file.h"
#include "base/text_encoding.h"

namespace sonalto {
namespace {

// unique_ptr runs these deleters only for a non-null pointer, so a failed create needs no special
// case.
struct CommentsCloser {
    void operator()(OggOpusComments* comments) const { ope_comments_destroy(comments); }
};
struct EncoderCloser {
    void operator()(OggOpusEnc* encoder) const { ope_encoder_destroy(encoder); }
};

// The seed sequence spreads four random draws over the generator's whole state.
std::mt19937 SeededGenerator() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
}

// The file libopusenc writes its pages into, and what became of the writes.
struct PageWriter {
    OwnedFile file;
    // Stays set once raised, and WritePage then refuses further pages. Encode also raises it when
    // the library fails, in which case `error` can remain 0.
    bool failed = false;
    int error = 0;  // errno of the first failed write
};

// libopusenc hands every finished page here; a nonzero return makes it fail the stream.
int WritePage(void* user, const unsigned char* bytes, opus_int32 length) {
    auto* writer = static_cast<PageWriter*>(user);
    const auto size = static_cast<std::size_t>(length);
    // A short count is a failure too: part of a page would leave the Ogg stream broken.
    if (!writer->failed && std::fwrite(bytes, 1, size, writer->file.get()) == size) return 0;
    if (!writer->failed) writer->error = errno != 0 ? errno : EIO;
    writer->failed = true;
    return 1;
}

// The file is closed by Finish, which checks the result.
int KeepOpen(void* /*user*/) {
    return 0;
}

}  // namespace

// Members are destroyed in reverse order: the encoder first (it may still hold pages), then
// the comments, then the file.
struct COpusEncoder::Stream {
    // libopusenc keeps this member's address as its callback argument, so Stream lives on the heap
    // and must not be copied or moved while an encoder exists.
    PageWriter writer;
    std::unique_ptr<OggOpusComments, CommentsCloser> comments;
    std::unique_ptr<OggOpusEnc, EncoderCloser> encoder;
    bool ended = false;
};

COpusEncoder::COpusEncoder() : serialSource_(SeededGenerator()) {}

COpusEncoder::~COpusEncoder() = default;

bool COpusEncoder::Open(int descriptor) {
    // A stream still open from an earlier target is dropped here without being drained.
    stream_.reset();
    comments_.clear();
    writeError_ = 0;
    auto stream = std::make_unique<Stream>();
    stream->writer.file.reset(descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb"));
    if (!stream->writer.file) {
        writeError_ = descriptor < 0 ? EBADF : errno;
        // A failed fdopen leaves the descriptor open, and the encoder already owns it. errno is
        // saved first because close may change it.
        if (descriptor >= 0) ::close(descriptor);
        return false;
    }
    stream->comments.reset(ope_comments_create());
    if (!stream->comments) return false;
    stream_ = std::move(stream);
    return true;
}

void COpusEncoder::AddComments(const std::vector<std::string>& entries) {
    if (!stream_ || stream_->encoder) return;
    for (const std::string& entry : entries) {
        const std::string_view content(entry.c_str());  // up to its first zero byte
        if (content.empty()) continue;
        const std::string utf8 = NormaliseUtf8(content);
        // "GENRE=" passes with an empty value; "Jazz" and "=Jazz" are skipped.
        if (utf8.find('=') == std::string::npos || utf8.front() == '=') continue;
        if (ope_comments_add_string(stream_->comments.get(), utf8.c_str()) == OPE_OK) {
            comments_.push_back(utf8);
        }
    }
}

bool COpusEncoder::Start(const OpusEncoding& encoding, std::string& refusal) {
    if (!stream_ || stream_->encoder) {
        refusal = "the Opus encoder was started out of order";
        return false;
    }
    Stream& s = *stream_;
    const OpusEncCallbacks callbacks{&WritePage, &KeepOpen};
    int error = OPE_OK;
    // Family 0: mono or stereo in one stream, as every player reads it.
    s.encoder.reset(ope_encoder_create_callbacks(&callbacks, &s.writer, s.comments.get(),
                                                 encoding.inputRate, encoding.channels, 0, &error));
    if (!s.encoder) {
        refusal = std::string("the Opus encoder refused the format: ") + ope_strerror(error);
        return false;
    }
    // The serial is drawn from the non-negative half of the 32-bit range.
    std::uniform_int_distribution<opus_int32> serials(0, std::numeric_limits<opus_int32>::max());
    OggOpusEnc* encoder = s.encoder.get();
    // Vbr sets the two switches below to 1 and 0, ConstrainedVbr to 1 and 1, Cbr to 0 and 0.
    const bool vbr = encoding.control != OpusRateControl::Cbr;
    const bool constrained = encoding.control == OpusRateControl::ConstrainedVbr;
    const opus_int32 application =
        encoding.signal == OpusSignal::Voice ? OPUS_APPLICATION_VOIP : OPUS_APPLICATION_AUDIO;
    // Music is left to libopus's own detection, as the reference encoder leaves it.
    const opus_int32 signal = encoding.signal == OpusSignal::Voice ? OPUS_SIGNAL_VOICE : OPUS_AUTO;
    // The requests run in order while the array is built, even after one is refused; the loop then
    // reports the first refusal.
    const struct {
        const char* what;
        int result;
    } steps[] = {
        {"serial number", ope_encoder_ctl(encoder, OPE_SET_SERIALNO(serials(serialSource_)))},
        {"application", ope_encoder_ctl(encoder, OPUS_SET_APPLICATION(application))},
        {"signal", ope_encoder_ctl(encoder, OPUS_SET_SIGNAL(signal))},
        {"bit rate", ope_encoder_ctl(encoder, OPUS_SET_BITRATE(encoding.bitRate))},
        {"rate control", ope_encoder_ctl(encoder, OPUS_SET_VBR(vbr ? 1 : 0))},
        {"rate control", ope_encoder_ctl(encoder, OPUS_SET_VBR_CONSTRAINT(constrained ? 1 : 0))},
        {"complexity", ope_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(encoding.complexity))},
        {"sample width", ope_encoder_ctl(encoder, OPUS_SET_LSB_DEPTH(encoding.sourceBits))},
    };
    for (const auto& step : steps) {
        if (step.result != OPE_OK) {
            refusal = std::string("the Opus encoder refused the ") + step.what + ": " +
                      ope_strerror(step.result);
            // With no encoder, Encode keeps returning false, while AddComments and Start are
            // allowed again.
            s.encoder.reset();
            return false;
        }
    }
    return true;
}

bool COpusEncoder::Encode(const float* interleaved, int32_t count) {
    if (!stream_ || !stream_->encoder || stream_->ended) return false;
    Stream& s = *stream_;
    // A count of 0 or less writes nothing and just reports the state so far.
    if (count > 0 && ope_encoder_write_float(s.encoder.get(), interleaved, count) != OPE_OK) {
        s.writer.failed = true;
    }
    if (s.writer.failed && writeError_ == 0) writeError_ = s.writer.error;
    return !s.writer.failed;
}

bool COpusEncoder::Finish() {
    if (!stream_) return false;
    Stream& s = *stream_;
    bool complete = s.encoder != nullptr && !s.ended;
    if (complete && ope_encoder_drain(s.encoder.get()) != OPE_OK) complete = false;
    s.ended = true;
    // The encoder goes before the file is closed, since its callback writes there.
    s.encoder.reset();
    // release() gives up ownership so that the file is not closed twice. fclose flushes stdio's
    // buffer, so a full disk may show up only here.
    if (s.writer.file && std::fclose(s.writer.file.release()) != 0) {
        if (s.writer.error == 0) s.writer.error = errno;
        complete = false;
    }
    if (s.writer.failed) complete = false;
    if (writeError_ == 0) writeError_ = s.writer.error;
    // The encoder is closed now whatever the result; a second Finish returns false until the next
    // Open.
    stream_.reset();
    return complete;
}

}  // namespace sonalto
