#include "codecs/byte_digest.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace sonalto {
namespace {

uint64_t DigestInPieces(const std::vector<uint8_t>& bytes, std::size_t piece) {
    ByteDigest digest;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        digest.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    EXPECT_EQ(digest.length(), bytes.size());
    return digest.value();
}

// An encoder's writes and a file read back cut the same bytes differently; one changed bit
// anywhere, the last partial word included, gives another digest.
TEST(ByteDigest, IsTheSameHoweverTheBytesAreCutAndFindsAChangedBit) {
    std::vector<uint8_t> bytes(1000 + 5);
    std::iota(bytes.begin(), bytes.end(), uint8_t{7});
    const uint64_t whole = DigestInPieces(bytes, bytes.size());
    for (const std::size_t piece : {1, 3, 7, 8, 9, 64, 1000}) {
        EXPECT_EQ(DigestInPieces(bytes, piece), whole) << piece;
    }
    for (const std::size_t at : {std::size_t{0}, std::size_t{500}, bytes.size() - 1}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 0x01;
        EXPECT_NE(DigestInPieces(changed, 3), whole) << at;
    }
}

}  // namespace
}  // namespace sonalto
