// The score of a query stroke against a prototype stroke: a dissimilarity, lower is better.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "profile_fit.h"
#include "profiles.h"
#include "stroke.h"

namespace trov {

// The score of a stroke pair that fails one of the hard limits.
inline constexpr int32_t rejected_score = 400000;

// What the length and height tests read of a stroke.
struct Stroke_outline {
    uint64_t steps = 0;
    int32_t first_y = 0;
    int32_t last_y = 0;
};

Stroke_outline outline_of(const Stroke& stroke);

// The query's side of every comparison of one match, made once: its outline and its profiles as
// the fits read them.
struct Query_stroke {
    Query_stroke(const Stroke& stroke, Profile_buffers& buffers);

    Stroke_outline outline;
    Query_profiles profiles;
};

// The length and height tests, which need no profile: false when they reject the pair. Inline:
// the scan makes them for every prototype.
inline bool passes_outline_tests(const Stroke_outline& a, const Stroke_outline& b) {
    // The length ratio r = (max + 2) / (min + 2) is rejected from 4 on, said without the
    // division: max + 2 >= 4 * (min + 2).
    const uint64_t longer = a.steps > b.steps ? a.steps : b.steps;
    const uint64_t shorter = a.steps > b.steps ? b.steps : a.steps;
    if (longer + 2 >= 4 * (shorter + 2)) {
        return false;
    }
    constexpr int64_t start_height_limit = 18;
    constexpr int64_t end_height_limit = 20;
    const int64_t d0 = int64_t{a.first_y} - b.first_y;
    const int64_t d1 = int64_t{a.last_y} - b.last_y;
    return d0 <= start_height_limit && d0 >= -start_height_limit && d1 <= end_height_limit &&
           d1 >= -end_height_limit;
}

// The outlines of many prototype strokes in columns of 16-bit numbers, so that the outline tests
// of a whole charset run on vectors of them. The columns hold each value narrowed to the reach of
// 16 bits (far beyond any writing area); narrowing only ever brings two values closer, so a pair
// the screen rejects fails the exact tests too, and the pairs it keeps are tested exactly.
class Outline_columns {
  public:
    void add(const Stroke_outline& outline);
    std::size_t size() const { return steps_.size(); }
    // Bit i % 64 of kept[i / 64]: the stroke added i-th may pass the outline tests against a;
    // the bits beyond the last stroke are 0. True when nothing was narrowed, so that each bit is
    // the outline tests' own answer.
    bool screen(const Stroke_outline& a, std::vector<uint64_t>& kept) const;
    // The same bits, one column at a time.
    bool screen_one_by_one(const Stroke_outline& a, std::vector<uint64_t>& kept) const;

  private:
    bool narrowed_any_ = false;
    std::vector<int16_t> steps_;
    std::vector<int16_t> first_y_;
    std::vector<int16_t> last_y_;
};

namespace scoring {

inline constexpr int32_t direction_limit = 40;
inline constexpr int32_t distance_limit = 100;
inline constexpr int32_t centroid_direction_limit = 60;

// Every profile holds 25 values; the differences are summed over the 32 bytes of the packed
// form, whose padding adds nothing (profile_fit.h).
inline constexpr uint32_t values_compared = 25;

// The length term: the score subtracts (r - 1) * -5000 converted to an unsigned 32-bit number.
// We take the reading in which the negative value wraps modulo 2^32, so unequal lengths cost
// 5000 per step of the ratio. It is computed here in integers: converting a negative double to
// an unsigned integer has no defined result in C++.
inline uint32_t length_term(uint32_t ratio) {
    return 0u - 5000u * (ratio - 1);
}

// (max + 2) / (min + 2) of the two step counts, truncated, for a pair the length test let
// through (so 1, 2 or 3): counted rather than divided.
inline uint32_t length_ratio(uint64_t na, uint64_t nb) {
    const uint64_t longer = std::max(na, nb) + 2;
    const uint64_t shorter = std::min(na, nb) + 2;
    return 1u + uint32_t{longer >= 2 * shorter} + uint32_t{longer >= 3 * shorter};
}

}  // namespace scoring

// The score of the query against a prototype stroke that passed the outline tests, given that
// stroke's profiles; rejected_score when a profile fit exceeds its limit. Inline: the scan
// scores every prototype the outline tests keep.
inline int32_t stroke_distance(const Query_stroke& a, const Stroke_outline& b,
                               const Packed_profiles& bp) {
    // Every limit rejects alike, so the cheapest fits are tried first: the direction fit takes
    // four comparisons.
    const auto h =
        static_cast<int32_t>(centroid_direction_sum(a.profiles, bp) / scoring::values_compared);
    if (h > scoring::centroid_direction_limit) {
        return rejected_score;
    }
    const auto g =
        static_cast<int32_t>(centroid_distance_sum(a.profiles, bp) / scoring::values_compared);
    if (g > scoring::distance_limit) {
        return rejected_score;
    }
    // The minimum of the truncated means is the truncated mean of the least sum.
    const auto f =
        static_cast<int32_t>(least_direction_sum(a.profiles, bp) / scoring::values_compared);
    if (f > scoring::direction_limit) {
        return rejected_score;
    }
    const int64_t d0 = std::llabs(int64_t{a.outline.first_y} - b.first_y);
    const int64_t d1 = std::llabs(int64_t{a.outline.last_y} - b.last_y);
    const int64_t height_penalty =
        500 * (std::max<int64_t>(d1 - 5, 0) + 2 * std::max<int64_t>(d0 - 4, 0));
    const auto score = static_cast<uint32_t>((g + 60) * (h + 20) * (f + 1) + height_penalty);
    // The subtraction wraps in 32 bits as the score's arithmetic does.
    return static_cast<int32_t>(
        score - scoring::length_term(scoring::length_ratio(a.outline.steps, b.steps)));
}

}  // namespace trov
