#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sonalto {

// IMA ADPCM blocks in the Microsoft WAVE layout (format tag 17), mono or stereo.
class CImaAdpcmDecoder {
  public:
    static constexpr std::size_t kDescriptionBytes = 20;

    virtual ~CImaAdpcmDecoder() = default;
    // The 20-byte format description: the "fmt " body up to and including samples per block.
    // Refuses a short description and any channel count but 1 or 2.
    bool SetFormat(std::span<const uint8_t> description);
    // Decodes one block of blockAlign bytes into channels x samplesPerBlock interleaved samples.
    // Never reads outside `block` nor writes outside `out`: false when `block` is shorter than
    // its header or `out` cannot take a whole block. Frames whose codes lie beyond the end of
    // `block` repeat the channel's last sample.
    bool DecodeBlock(std::span<const uint8_t> block, std::span<int16_t> out) const;

    int32_t channels() const { return channels_; }
    int32_t samplesPerBlock() const { return samplesPerBlock_; }

  private:
    int32_t channels_ = 0;
    int32_t samplesPerBlock_ = 0;
};

// Microsoft ADPCM blocks (format tag 2), mono or stereo.
class CMsAdpcmDecoder {
  public:
    static constexpr std::size_t kDescriptionHeadBytes = 22;

    virtual ~CMsAdpcmDecoder() = default;
    // The 22 + 4 x n byte description: format fields, extension size, samples per block,
    // coefficient pair count n, the pairs. Refuses a description shorter than its pairs,
    // n = 0 and any channel count but 1 or 2.
    bool SetFormat(std::span<const uint8_t> description);
    // Returns the number of bytes produced (samples per block x channels x 2), or 0 when
    // `block` is shorter than its header or `out` cannot take a whole block. Never reads
    // outside `block` or the coefficient table: a predictor index beyond the table uses the
    // first pair, and frames whose codes lie beyond the block repeat the channel's last sample.
    int32_t DecodeBlock(std::span<const uint8_t> block, std::span<int16_t> out) const;

    int32_t channels() const { return channels_; }
    int32_t samplesPerBlock() const { return samplesPerBlock_; }

  private:
    struct CoefficientPair {
        int32_t first;
        int32_t second;
    };

    int32_t channels_ = 0;
    int32_t samplesPerBlock_ = 0;
    std::vector<CoefficientPair> coefficients_;
};

// ITU-T G.711 expansions to 16-bit linear samples.
int16_t ALawToLinear(uint8_t code);
int16_t MuLawToLinear(uint8_t code);

}  // namespace sonalto
