#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sonalto {

// IMA ADPCM blocks in the Microsoft WAVE layout (format tag 17), mono or stereo.
class CImaAdpcmDecoder {
public:
    virtual ~CImaAdpcmDecoder() = default;
    // The 20-byte format description: the "fmt " body up to and including samples per block.
    void SetFormat(std::span<const uint8_t> description);
    // Decodes one block of blockAlign bytes into channels x samplesPerBlock interleaved samples.
    // Never reads outside `block` nor writes outside `out`.
    bool DecodeBlock(std::span<const uint8_t> block, std::span<int16_t> out) const;

private:
    // Copy of the description.
};

// Microsoft ADPCM blocks (format tag 2), mono or stereo.
class CMsAdpcmDecoder {
public:
    virtual ~CMsAdpcmDecoder() = default;
    // The 22 + 4 x n byte description: format fields, extension size, samples per block,
    // coefficient pair count n, the pairs.
    void SetFormat(std::span<const uint8_t> description);
    // Returns the number of bytes produced (samples per block x channels x 2).
    int32_t DecodeBlock(std::span<const uint8_t> block, std::span<int16_t> out) const;

private:
    // Copy of the description.
};

// ITU-T G.711 expansions to 16-bit linear samples.
int16_t ALawToLinear(uint8_t code);
int16_t MuLawToLinear(uint8_t code);

}  // namespace sonalto
