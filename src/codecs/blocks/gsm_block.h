#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct gsm_state;

namespace sonalto {

// GSM 06.10 full-rate speech in the WAV49 layout: each 65-byte block packs two 33-byte frames
// sharing a nibble and decodes to 320 samples. Owns one libgsm decoder state.
class GsmBlockDecoder {
  public:
    static constexpr int32_t kBlockBytes = 65;
    static constexpr int32_t kBlockSamples = 320;

    // Null when libgsm cannot create or configure a decoder state.
    static std::unique_ptr<GsmBlockDecoder> Create();

    virtual ~GsmBlockDecoder() = default;
    GsmBlockDecoder(const GsmBlockDecoder&) = delete;
    GsmBlockDecoder& operator=(const GsmBlockDecoder&) = delete;

    // False when libgsm rejects either frame; `out` may then hold part of the block.
    bool DecodeBlock(std::span<const uint8_t, kBlockBytes> block,
                     std::span<int16_t, kBlockSamples> out);

  private:
    struct StateDeleter {
        void operator()(gsm_state* state) const;
    };

    explicit GsmBlockDecoder(std::unique_ptr<gsm_state, StateDeleter> state);

    std::unique_ptr<gsm_state, StateDeleter> state_;
};

}  // namespace sonalto
