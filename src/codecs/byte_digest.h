#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sonalto {

// A 64-bit digest of a byte stream, eight bytes at a time, that comes out the same however the
// stream is cut into pieces: what an encoder wrote, taken as it goes, against the file read
// back. Each step is a bijection of its state, so one changed word always changes the digest.
// It finds damage, not tampering.
class ByteDigest {
  public:
    void Add(const uint8_t* bytes, std::size_t count) {
        length_ += count;
        while (count > 0 && pending_ > 0) {
            word_ |= static_cast<uint64_t>(*bytes++) << (8 * pending_);
            --count;
            if (++pending_ == 8) Step();
        }
        for (; count >= 8; count -= 8, bytes += 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes, 8);
            word_ = word;
            Step();
        }
        for (; count > 0; --count) {
            word_ |= static_cast<uint64_t>(*bytes++) << (8 * pending_);
            ++pending_;
        }
    }
    // The digest of everything added so far, its last partial word included; two streams
    // compare equal by their digests and lengths together.
    uint64_t value() const { return pending_ > 0 ? Mix(state_, word_) : state_; }
    uint64_t length() const { return length_; }

  private:
    static constexpr uint64_t kPrime = 0x100000001b3ULL;  // odd: multiplying is a bijection
    static uint64_t Mix(uint64_t state, uint64_t word) { return (state ^ word) * kPrime; }
    void Step() {
        state_ = Mix(state_, word_);
        word_ = 0;
        pending_ = 0;
    }

    uint64_t state_ = 0xcbf29ce484222325ULL;
    uint64_t word_ = 0;
    unsigned pending_ = 0;  // bytes of word_ filled, 0 to 7
    uint64_t length_ = 0;
};

}  // namespace sonalto
