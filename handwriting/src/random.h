// A small seeded random source whose sequence is the same on every compiler and library, so
// that a test base generated from the same seed is the same drawing for drawing.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace handwriting {

class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}

    // SplitMix64.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double low, double high) { return low + (high - low) * Unit(); }
    // Normal, by Box-Muller.
    double Normal(double mean, double deviation) {
        const double u = 1.0 - Unit();
        const double v = Unit();
        return mean + deviation * std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    }
    bool Chance(double probability) { return Unit() < probability; }

  private:
    uint64_t state_;
};

// A seed for one item from a base seed and the item's numbers.
inline uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b) {
    Random r(seed ^ (a * 0xD6E8FEB86659FD93ull) ^ (b * 0xA0761D6478BD642Full));
    return r.Next();
}

}  // namespace handwriting
