#include "convert/target_format.h"

#include <algorithm>
#include <cstdlib>

#include "base/format_code.h"
#include "codecs/encoders/vorbis_bit_rates.h"
#include "settings/encoding_choices.h"
#include "settings/target_settings.h"

namespace sonalto {

namespace {

// The bit rate of automatic mode per channel.
constexpr int32_t kOpusKbpsPerChannel = 64;

}  // namespace

int32_t AutoBitRatePerChannel(int32_t sampleRate) {
    if (sampleRate >= 44100) return 64;
    if (sampleRate >= 22050) return 32;
    return 16;
}

int32_t NearestMpegSampleRate(int32_t sampleRate) {
    int32_t nearest = kEncoderSampleRates[0];
    for (const int32_t rate : kEncoderSampleRates) {
        // The list rises, so `<=` takes the higher of two equally near rates.
        if (std::abs(static_cast<int64_t>(rate) - sampleRate) <=
            std::abs(static_cast<int64_t>(nearest) - sampleRate)) {
            nearest = rate;
        }
    }
    return nearest;
}

namespace {

// What a lossy encoder takes: 16-bit samples from a source of up to 16 bits, as it always
// has; from a wider one, float samples (libvorbis) or 32-bit integers (LAME), so that none of
// its resolution is lost on the way in.
AudioFormat EncoderPcm(int32_t channels, int32_t sampleRate, const AudioFormat& source,
                       bool floating) {
    if (IsWideFormat(source)) return {channels, sampleRate, 32, floating};
    return {channels, sampleRate, 16};
}

}  // namespace

WavTarget ChooseWavTarget(const AppSettings& settings, const AudioFormat& source) {
    if (settings.AutoDestWAVEncodingParam) {
        // The source's own format: an 8-bit WAV source stays 8-bit, a 24-bit one 24-bit, float
        // stays float; decoded audio is 16-bit.
        return {{source.channels >= 2 ? 2 : 1, source.sampleRate, source.bitsPerSample,
                 source.floating}};
    }
    const WavSampleWidth width = WavSampleWidthOf(settings.WAVBitsPerSample);
    return {
        {settings.WAVChannelNum == 2 ? 2 : 1, settings.WAVSampleRate, width.bits, width.floating}};
}

OggTarget ChooseOggTarget(const AppSettings& settings, const AudioFormat& source) {
    if (settings.AutoDestOGGEncodingParam) {
        // The rule's bit rate is outside what libvorbis takes at some rates (128 kbit/s for
        // 96 kHz stereo): the nearest one it takes keeps every source convertible.
        const int32_t rule = source.channels * AutoBitRatePerChannel(source.sampleRate) * 1000;
        OggTarget target{EncoderPcm(source.channels, source.sampleRate, source, true), rule,
                         std::nullopt};
        if (const auto nearest = NearestVorbisBitRate(source.sampleRate, source.channels, rule)) {
            target.nominalBitRate = *nearest;
        } else {
            target.quality = VorbisQualityForBitRate(source.channels, rule);
        }
        return target;
    }
    OggTarget target{
        EncoderPcm(settings.OGGChannels == 1 ? 1 : 2, settings.OGGSampleRate, source, true),
        settings.OGGBitRate,
        {}};
    if (settings.OGGQualityMode) target.quality = VorbisQualityOfSetting(settings.OGGQuality);
    return target;
}

Mp3Target ChooseMp3Target(const AppSettings& settings, const AudioFormat& source) {
    Mp3Target target;
    target.pcm = EncoderPcm(source.channels, source.sampleRate, source, false);
    if (settings.AutoDestMP3EncodingParam) {
        // LAME encodes a rate MPEG audio lacks at a rate it picks by the bit rate (22000 Hz at
        // 16 kbit/s becomes 16000 Hz): naming the nearest MPEG rate keeps the source's band, and
        // the bit rate follows the rate actually encoded.
        target.outputRate = NearestMpegSampleRate(source.sampleRate);
        target.bitRate = source.channels * AutoBitRatePerChannel(target.outputRate);
    } else {
        target.outputRate = settings.MP3SampleRate;
        target.bitRate = settings.MP3BitRate;
        target.mode = settings.MP3ChannelMode;
        if (settings.MP3VbrMode) target.vbrQuality = settings.MP3VbrQuality;
    }
    return target;
}

FlacTarget ChooseFlacTarget(const AppSettings& settings, const AudioFormat& source) {
    FlacTarget target;
    target.compression = settings.FLACCompression < kFlacCompressionLevels.front() ||
                                 settings.FLACCompression > kFlacCompressionLevels.back()
                             ? 5
                             : settings.FLACCompression;
    if (settings.AutoDestFLACEncodingParam) {
        // The source's width as FLAC holds it: 8 and 16 bits as 16, anything wider as 24.
        target.bitsPerSample = IsWideFormat(source) ? 24 : 16;
        target.pcm = {source.channels >= 2 ? 2 : 1, source.sampleRate, target.bitsPerSample};
        return target;
    }
    target.bitsPerSample = settings.FLACBitsPerSample == 24 ? 24 : 16;
    target.pcm = {settings.FLACChannels == 1 ? 1 : 2, settings.FLACSampleRate,
                  target.bitsPerSample};
    return target;
}

OpusTarget ChooseOpusTarget(const AppSettings& settings, const AudioFormat& source) {
    OpusTarget target;
    const int32_t channels = settings.AutoDestOpusEncodingParam
                                 ? (source.channels >= 2 ? 2 : 1)
                                 : (settings.OpusChannels == 1 ? 1 : 2);
    // libopusenc takes floats: a wide source's reach it whole, 16-bit ones as they are.
    target.pcm = IsWideFormat(source) ? AudioFormat{channels, source.sampleRate, 32, true}
                                      : AudioFormat{channels, source.sampleRate, 16};
    target.bitRate = settings.AutoDestOpusEncodingParam
                         ? channels * kOpusKbpsPerChannel
                         : std::clamp(settings.OpusBitRate, AppSettings::kMinOpusBitRate,
                                      AppSettings::kMaxOpusBitRate);
    target.rateControl = settings.OpusRateControl;
    target.complexity = std::clamp(settings.OpusComplexity, 0, AppSettings::kMaxOpusComplexity);
    target.application = settings.OpusApplication;
    return target;
}

std::optional<float> LevelFactor(const AppSettings& settings, FormatCode targetFormat) {
    const TargetSettings* fields = SettingsOfTarget(targetFormat);
    if (fields == nullptr) return std::nullopt;
    const int32_t percent = settings.*(fields->levelField);
    if (!(settings.*(fields->amplifyField)) || percent == 100) return std::nullopt;
    return static_cast<float>(percent) * 0.01f;
}

bool NeedsConversion(const AudioFormat& source, const AudioFormat& sink) {
    return source.channels != sink.channels || source.sampleRate != sink.sampleRate ||
           source.bitsPerSample != sink.bitsPerSample || source.floating != sink.floating;
}

}  // namespace sonalto
