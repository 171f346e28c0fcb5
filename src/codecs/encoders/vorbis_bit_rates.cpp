#include "codecs/encoders/vorbis_bit_rates.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

namespace sonalto {

namespace {

// A stream description, cleared whatever the set-up left in it.
class VorbisInfo {
  public:
    VorbisInfo() { vorbis_info_init(&info_); }
    ~VorbisInfo() { vorbis_info_clear(&info_); }
    VorbisInfo(const VorbisInfo&) = delete;
    VorbisInfo& operator=(const VorbisInfo&) = delete;
    vorbis_info* get() { return &info_; }

  private:
    vorbis_info info_;
};

// Far beyond what any libvorbis mode takes per channel (about 250 kbit/s at most).
constexpr int64_t kCeilingPerChannel = 1'000'000;
constexpr int32_t kFloor = 1000;

}  // namespace

bool VorbisAcceptsBitRate(int32_t sampleRate, int32_t channels, int32_t nominalBitRate) {
    if (sampleRate <= 0 || channels < 1 || nominalBitRate <= 0) return false;
    VorbisInfo info;
    return vorbis_encode_setup_managed(info.get(), channels, sampleRate, -1, nominalBitRate, -1) ==
               0 &&
           vorbis_encode_ctl(info.get(), OV_ECTL_RATEMANAGE2_SET, nullptr) == 0 &&
           vorbis_encode_setup_init(info.get()) == 0;
}

// libvorbis takes one unbroken range of nominal bit rates for a rate and channel count (the
// bounds of the set-up it picks for them). The search finds one accepted rate, then the edge of
// the range on the side of the one asked for.
std::optional<int32_t> NearestVorbisBitRate(int32_t sampleRate, int32_t channels,
                                            int32_t nominalBitRate) {
    if (VorbisAcceptsBitRate(sampleRate, channels, nominalBitRate)) return nominalBitRate;
    const auto accepts = [&](int64_t bitRate) {
        return VorbisAcceptsBitRate(sampleRate, channels, static_cast<int32_t>(bitRate));
    };
    const int64_t ceiling = kCeilingPerChannel * channels;
    std::optional<int64_t> inside;
    for (int64_t probe = kFloor; probe <= ceiling; probe += probe / 4) {
        if (accepts(probe)) {
            inside = probe;
            break;
        }
    }
    if (!inside) return std::nullopt;
    // Between a refused and an accepted bit rate, halve the gap until they are 1 bit/s apart.
    int64_t refused = nominalBitRate;
    int64_t accepted = *inside;
    if (refused <= 0) refused = 0;
    while (refused + 1 < accepted || accepted + 1 < refused) {
        const int64_t middle = refused + (accepted - refused) / 2;
        if (accepts(middle)) {
            accepted = middle;
        } else {
            refused = middle;
        }
    }
    return static_cast<int32_t>(accepted);
}

namespace {

// The nominal bit rate libvorbis states for a quality at `sampleRate`; -1 when it has none.
int64_t StatedBitRate(int32_t sampleRate, int32_t channels, float quality) {
    VorbisInfo info;
    if (vorbis_encode_setup_vbr(info.get(), channels, sampleRate, quality) != 0 ||
        vorbis_encode_setup_init(info.get()) != 0) {
        return -1;
    }
    return info.get()->bitrate_nominal;
}

// The highest rate with bit-rate tables in libvorbis, where quality and bit rate correspond.
constexpr int32_t kReferenceRate = 48000;
constexpr float kLowestQuality = -0.1f;
constexpr float kHighestQuality = 1.0f;

}  // namespace

std::optional<float> VorbisQualityForBitRate(int32_t channels, int32_t nominalBitRate) {
    // The stated bit rate grows with the quality: halve the interval around the asked one.
    float low = kLowestQuality;
    float high = kHighestQuality;
    if (StatedBitRate(kReferenceRate, channels, low) <= 0) return std::nullopt;
    for (int step = 0; step < 16; ++step) {
        const float middle = (low + high) / 2;
        if (StatedBitRate(kReferenceRate, channels, middle) < nominalBitRate) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const int64_t below = StatedBitRate(kReferenceRate, channels, low);
    const int64_t above = StatedBitRate(kReferenceRate, channels, high);
    return nominalBitRate - below <= above - nominalBitRate ? low : high;
}

}  // namespace sonalto
