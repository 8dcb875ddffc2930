// A simulated hand: drawings of a way of writing as a person would make them in the panel,
// unlike the default glyphs (those are placed without distortion): other sizes and positions,
// slant, width, a smooth wobble that changes proportions, a second stroke set down a little off,
// small flicks where the pen lands and lifts, pen jitter, and the sampling of a real pen.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "alphabet/alphabet.h"
#include "alphabet/placement.h"

namespace bench {

// How far the hand strays; the defaults are what the benchmark uses.
struct HandRanges {
    double minHeight = 30, maxHeight = 75;   // pixels, the symbol's box
    double minWidth = 0.8, maxWidth = 1.25;  // width relative to the box's own
    double minSlantDegrees = -15;            // to the left (negative) ...
    double maxSlantDegrees = 15;             // ... and to the right
    double maxWobble = 0.05;                 // displacement, in box heights
    double maxSecondStrokeShift = 0.06;      // where the second stroke starts, in box heights
    double minSpacing = 1, maxSpacing = 6;   // pixels between pen samples
    double jitterProbability = 0.3;          // a sample off by one pixel
    double hookProbability = 0.3;            // a stroke end that flicks off (each end)
    double maxHook = 5;                      // pixels of such a flick
    double tapWithoutMoveProbability = 0.5;  // a tap that delivers no sample after pen-down
};

// One drawing: the pen samples of each stroke in the writing zone's coordinates (0..101 across,
// 0..79 down); a stroke's first sample is its pen-down point.
struct Drawing {
    std::vector<std::vector<sets::IntPoint>> strokes;
};

class Hand {
  public:
    explicit Hand(uint64_t seed, HandRanges ranges = {});
    Drawing Write(const sets::Way& way);

  private:
    double Uniform(double lo, double hi);
    std::mt19937_64 random_;
    HandRanges ranges_;
};

}  // namespace bench
