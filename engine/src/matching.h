// The score of a query stroke against a prototype stroke: a dissimilarity, lower is better.
#pragma once

#include <array>
#include <cstdint>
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

// The outlines of many prototype strokes in columns of 32-bit numbers, so that the outline tests
// of a whole charset run on vectors of them. The columns hold each value narrowed to at most
// 2^29 in magnitude; narrowing only ever brings two values closer, so a pair the screen rejects
// fails the exact tests too, and the pairs it keeps are tested exactly.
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
    std::vector<int32_t> steps_;
    std::vector<int32_t> first_y_;
    std::vector<int32_t> last_y_;
};

// The score of the query against a prototype stroke that passed the outline tests, given that
// stroke's profiles; rejected_score when a profile fit exceeds its limit.
int32_t stroke_distance(const Query_stroke& a, const Stroke_outline& b, const Packed_profiles& bp);

}  // namespace trov
