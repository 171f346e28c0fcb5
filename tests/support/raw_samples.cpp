/*
 * Joins each pair of bytes, low byte first, into a signed 16-bit sample; an odd last byte is
 * dropped.
 */
#include "support/raw_samples.h"

#include "support/scratch_files.h"

namespace sonalto::test {

std::vector<int16_t> Samples16(const std::string& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Without the unsigned cast, a low byte of 0x80 or more could be sign-extended and
        // overwrite the high byte.
        const auto low = static_cast<uint8_t>(bytes[2 * i]);
        const auto high = static_cast<uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<int16_t>(low | high << 8);
    }
    return samples;
}

std::vector<int16_t> ReadSamples16(const std::string& path) {
    return Samples16(ReadFile(path));
}

}  // namespace sonalto::test
