/*
 * Writes PCM to a WAV file without changing the samples itself. Open chooses the format and
 * creates the file through the writer; Write then picks the writer's method by that format, and
 * Finish closes the file. The caller has to deliver samples in exactly the layout Format() tells,
 * because the pointers carry no type.
 */
#include "base/reason.h"
#include "codecs/wav/wav_writer.h"
#include "convert/sinks/target_sinks.h"
#include "convert/target_format.h"

namespace sonalto {

namespace {

class WavSink : public PcmSink {
  public:
    bool Open(const AppSettings& settings, const SinkSource& source, int descriptor,
              Reason& failure) {
        format_ = ChooseWavTarget(settings, source.pcm).pcm;
        // The writer takes the channel layout as a flag here: 1 for two channels, 0 for anything
        // else.
        if (writer_.Create(descriptor, format_.channels == 2 ? 1 : 0,
                           static_cast<uint16_t>(format_.bitsPerSample),
                           static_cast<uint32_t>(format_.sampleRate), format_.floating)) {
            return true;
        }
        // Asked only after Create has failed, since the text is built from the error the writer
        // holds at that moment.
        failure = WriteFailure();
        return false;
    }
    Reason WriteFailure() const override { return WriteFault(writer_.writeError()); }
    AudioFormat Format() const override { return format_; }
    bool Write(const void* left, const void* right, int32_t count) override {
        // Float is tested before the depth, because 32 bits alone does not tell float from integer
        // samples.
        if (format_.floating) {
            return writer_.WriteFloat(static_cast<const float*>(left),
                                      static_cast<const float*>(right), count);
        }
        switch (format_.bitsPerSample) {
            case 8:
                return writer_.Write8(static_cast<const uint8_t*>(left),
                                      static_cast<const uint8_t*>(right), count);
            // 24-bit samples arrive one to an int32_t, not packed in three bytes, so the pointers
            // step by four bytes as for 32 bits.
            case 24:
                return writer_.Write24(static_cast<const int32_t*>(left),
                                       static_cast<const int32_t*>(right), count);
            case 32:
                return writer_.Write32(static_cast<const int32_t*>(left),
                                       static_cast<const int32_t*>(right), count);
            // Any depth not listed is read as 16-bit, so a new depth needs its own case.
            default:
                return writer_.Write16(static_cast<const int16_t*>(left),
                                       static_cast<const int16_t*>(right), count);
        }
    }
    bool Finish() override { return writer_.Close(); }

  private:
    AudioFormat format_;
    CWavWriter writer_;
};

}  // namespace

// WAV: PCM as it comes, 8, 16, 24 or 32 bits or float, without a tag.
std::unique_ptr<PcmSink> OpenWavSink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, Reason& failure) {
    auto sink = std::make_unique<WavSink>();
    if (!sink->Open(settings, source, descriptor, failure)) return nullptr;
    return sink;
}

}  // namespace sonalto
