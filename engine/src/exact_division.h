// Division of 32-bit numbers by a divisor fixed in advance, by a multiplication: the profiles
// divide every bin sum and every distance sample by one of a few divisors, and a hardware
// division costs several times a multiplication.
#pragma once

#include <cstdint>

namespace trov {

class Exact_divisor {
  public:
    // d >= 1.
    explicit Exact_divisor(uint64_t d)
        : divisor_(d), multiplier_(d == 1 ? 0 : ~uint64_t{0} / d + 1) {}

    uint64_t divisor() const { return divisor_; }

    // n / d, truncated, for every n. With m = ceil(2^64 / d) = (2^64 + e) / d, 0 <= e < d, the
    // product n * m / 2^64 exceeds n / d by n * e / (d * 2^64), which is less than 1 / d when
    // n * e < 2^64; that holds for n < 2^32 and d < 2^32, so the fraction n / d (at most
    // (d - 1) / d above its floor) never reaches the next integer. For d >= 2^32 both n / d and
    // the product (m <= 2^32) are 0. d = 1, whose m needs 65 bits, is n itself.
    uint32_t divide(uint32_t n) const {
        if (multiplier_ == 0) {
            return n;
        }
        return static_cast<uint32_t>((static_cast<unsigned __int128>(n) * multiplier_) >> 64);
    }

  private:
    uint64_t divisor_;
    uint64_t multiplier_;
};

}  // namespace trov
