#include "matching.h"

#include <algorithm>
#include <cstdlib>

namespace trov {

namespace {

constexpr int32_t direction_limit = 40;
constexpr int32_t distance_limit = 100;
constexpr int32_t centroid_direction_limit = 60;

// Every profile holds 25 values; the differences are summed over the 32 bytes of the packed
// form, whose padding is zero on both sides.
constexpr uint32_t values_compared = 25;

constexpr int32_t magnitude(int32_t v) {
    return v < 0 ? -v : v;
}

// Summed |x - y| over the packed bytes, written in the form the compiler turns into its
// byte-difference instruction: this is most of the time of a match.
uint32_t summed_differences(const Packed_profile& x, const Packed_profile& y) {
    int32_t sum = 0;
    for (std::size_t k = 0; k < packed_length; ++k) {
        sum += magnitude(int32_t{x[k]} - int32_t{y[k]});
    }
    return static_cast<uint32_t>(sum);
}

// The difference of two directions the short way round the circle of 256, as defined: |x - y|,
// and 256 less that when it exceeds 128.
constexpr int32_t circular_difference(int32_t x, int32_t y) {
    const int32_t d = x > y ? x - y : y - x;
    return d > 128 ? 256 - d : d;
}

// The same difference as a plain one: y - x + 128 taken modulo 256 lies as far from 128 as y
// lies from x round the circle. The query's side is kept as 128 - x, so that a byte addition and
// a plain difference from 128 give the circular difference.
constexpr uint8_t recentred(uint8_t x) {
    return static_cast<uint8_t>(128 - x);
}

constexpr int32_t recentred_difference(uint8_t recentred_x, uint8_t y, uint8_t centre) {
    return magnitude(int32_t{static_cast<uint8_t>(y + recentred_x)} - int32_t{centre});
}

constexpr bool recentring_agrees_everywhere() {
    for (int32_t x = 0; x < 256; ++x) {
        for (int32_t y = 0; y < 256; ++y) {
            if (recentred_difference(recentred(static_cast<uint8_t>(x)), static_cast<uint8_t>(y),
                                     128) != circular_difference(x, y)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(recentring_agrees_everywhere());

// Summed circular differences of the query's recentred bytes and the prototype's. The centre
// (128) is read from memory rather than written as a constant: given the constant, the compiler
// takes the bytes for signed values and widens them instead of using its byte-difference
// instruction.
uint32_t summed_circular_differences(const Packed_profile& recentred_x, const Packed_profile& y,
                                     const Packed_profile& centre) {
    int32_t sum = 0;
    for (std::size_t k = 0; k < packed_length; ++k) {
        sum += recentred_difference(recentred_x[k], y[k], centre[k]);
    }
    return static_cast<uint32_t>(sum);
}

Packed_profile recentred(const Packed_profile& x) {
    Packed_profile out;
    std::transform(x.begin(), x.end(), out.begin(), [](uint8_t v) { return recentred(v); });
    return out;
}

// The length term: the score subtracts (r - 1) * -5000 converted to an unsigned 32-bit number.
// We take the reading in which the negative value wraps modulo 2^32, so unequal lengths cost
// 5000 per step of the ratio. It is computed here in integers: converting a negative double to
// an unsigned integer has no defined result in C++.
uint32_t length_term(uint32_t ratio) {
    return 0u - 5000u * (ratio - 1);
}

// (max + 2) / (min + 2) of the two step counts, truncated, for a pair the length test let
// through (so 1, 2 or 3): counted rather than divided.
uint32_t length_ratio(uint64_t na, uint64_t nb) {
    const uint64_t longer = std::max(na, nb) + 2;
    const uint64_t shorter = std::min(na, nb) + 2;
    return 1u + uint32_t{longer >= 2 * shorter} + uint32_t{longer >= 3 * shorter};
}

constexpr int64_t narrowed_reach = int64_t{1} << 29;

int32_t narrowed(int64_t v) {
    return static_cast<int32_t>(std::clamp(v, -narrowed_reach, narrowed_reach));
}

bool within_reach(const Stroke_outline& o) {
    return o.steps <= uint64_t{narrowed_reach} && o.first_y == narrowed(o.first_y) &&
           o.last_y == narrowed(o.last_y);
}

}  // namespace

void Outline_columns::add(const Stroke_outline& outline) {
    narrowed_any_ = narrowed_any_ || !within_reach(outline);
    steps_.push_back(
        static_cast<int32_t>(std::min<uint64_t>(outline.steps, uint64_t{narrowed_reach})));
    first_y_.push_back(narrowed(outline.first_y));
    last_y_.push_back(narrowed(outline.last_y));
}

bool Outline_columns::screen(const Stroke_outline& a, std::vector<uint8_t>& kept) const {
    const auto an = static_cast<int32_t>(std::min<uint64_t>(a.steps, uint64_t{narrowed_reach}));
    const int32_t a0 = narrowed(a.first_y);
    const int32_t a1 = narrowed(a.last_y);
    const std::size_t count = steps_.size();
    kept.resize(count);
    const int32_t* steps = steps_.data();
    const int32_t* first = first_y_.data();
    const int32_t* last = last_y_.data();
    uint8_t* out = kept.data();
    for (std::size_t i = 0; i < count; ++i) {
        // Lengths: neither count + 2 reaches four times the other's count + 2.
        const int32_t n = steps[i];
        const bool lengths = (n + 2 < 4 * an + 8) & (an + 2 < 4 * n + 8);
        const int32_t d0 = first[i] - a0;
        const int32_t d1 = last[i] - a1;
        out[i] =
            static_cast<uint8_t>(lengths & (d0 <= 18) & (d0 >= -18) & (d1 <= 20) & (d1 >= -20));
    }
    return !narrowed_any_ && within_reach(a);
}

Stroke_outline outline_of(const Stroke& stroke) {
    return {stroke.steps.size(), stroke.first_y, stroke.last_y};
}

Query_stroke::Query_stroke(const Stroke& stroke) : outline(outline_of(stroke)) {
    const Profiles profiles = make_profiles(stroke.steps);
    const Profile& directions = profiles.direction;
    // Offset o reads position k at o + k of the profile with its first value put twice before
    // it and its last value once after it.
    std::array<int32_t, profile_length + 3> padded;
    padded[0] = padded[1] = directions.front();
    std::copy(directions.begin(), directions.end(), padded.begin() + 2);
    padded.back() = directions.back();
    for (std::size_t offset = 0; offset < shifted_directions.size(); ++offset) {
        shifted_directions[offset] = recentred(pack_profile(
            std::span<const int32_t, profile_length>(padded.data() + offset, profile_length)));
    }
    centroid_direction = recentred(pack_profile(profiles.centroid_direction));
    centre.fill(128);
    centroid_distance = pack_profile(profiles.centroid_distance);
}

int32_t stroke_distance(const Query_stroke& a, const Stroke_outline& b, const Packed_profiles& bp) {
    // Every limit rejects alike, so the cheapest fits are tried first: the direction fit takes
    // four comparisons.
    const auto h = static_cast<int32_t>(
        summed_circular_differences(a.centroid_direction, bp.centroid_direction, a.centre) /
        values_compared);
    if (h > centroid_direction_limit) {
        return rejected_score;
    }
    const auto g = static_cast<int32_t>(
        summed_differences(a.centroid_distance, bp.centroid_distance) / values_compared);
    if (g > distance_limit) {
        return rejected_score;
    }
    // Tolerant of a small shift along the stroke: the best of the four offsets. The minimum of
    // the truncated means is the truncated mean of the least sum.
    uint32_t least = summed_circular_differences(a.shifted_directions[0], bp.direction, a.centre);
    for (std::size_t offset = 1; offset < a.shifted_directions.size(); ++offset) {
        least = std::min(least, summed_circular_differences(a.shifted_directions[offset],
                                                            bp.direction, a.centre));
    }
    const auto f = static_cast<int32_t>(least / values_compared);
    if (f > direction_limit) {
        return rejected_score;
    }
    const int64_t d0 = std::llabs(int64_t{a.outline.first_y} - b.first_y);
    const int64_t d1 = std::llabs(int64_t{a.outline.last_y} - b.last_y);
    const int64_t height_penalty =
        500 * (std::max<int64_t>(d1 - 5, 0) + 2 * std::max<int64_t>(d0 - 4, 0));
    const auto score = static_cast<uint32_t>((g + 60) * (h + 20) * (f + 1) + height_penalty);
    // The subtraction wraps in 32 bits as the score's arithmetic does.
    return static_cast<int32_t>(score - length_term(length_ratio(a.outline.steps, b.steps)));
}

}  // namespace trov
