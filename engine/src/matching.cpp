#include "matching.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "profiles.h"

namespace trov {

namespace {

constexpr int64_t start_height_limit = 18;
constexpr int64_t end_height_limit = 20;
constexpr int32_t direction_limit = 40;
constexpr int32_t distance_limit = 100;
constexpr int32_t centroid_direction_limit = 60;

// A direction profile with its first value repeated twice before it and its last value once
// after it, so that offsets 0 to 3 read it shifted by -2 to +1 places.
constexpr std::size_t shift_before = 2;
constexpr std::size_t shift_after = 1;
using Padded_profile = std::array<int32_t, shift_before + profile_length + shift_after>;

Padded_profile padded(const std::vector<int32_t>& a) {
    Padded_profile out{};
    out[0] = out[1] = a.front();
    std::copy(a.begin(), a.end(), out.begin() + shift_before);
    out.back() = a.back();
    return out;
}

// The length term: the score subtracts (r - 1) * -5000 converted to an unsigned 32-bit number.
// We take the reading in which the negative value wraps modulo 2^32, so unequal lengths cost
// 5000 per step of the ratio. It is computed here in integers: converting a negative double to
// an unsigned integer has no defined result in C++.
uint32_t length_term(uint32_t ratio) {
    return 0u - 5000u * (ratio - 1);
}

}  // namespace

namespace {

// Summed differences of n values; kept free of branches so that the compiler can run it on
// vectors, since this is most of the time of a match.
template <bool circular>
uint32_t summed_differences(const int32_t* xs, const int32_t* ys, std::size_t n) {
    uint32_t sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        int32_t d = xs[k] - ys[k];
        d = d < 0 ? -d : d;
        if constexpr (circular) {
            const int32_t around = d - 256 < 0 ? 256 - d : d - 256;
            d = d > 128 ? around : d;
        }
        sum += static_cast<uint32_t>(d);
    }
    return sum;
}

}  // namespace

int32_t profile_distance(std::span<const int32_t> x, std::span<const int32_t> y, std::size_t offset,
                         bool circular) {
    const std::size_t n = y.size();
    if (n == 0) {
        return 0;
    }
    const int32_t* xs = x.data() + offset;
    // Profiles made here always have profile_length values: a constant count lets the loop be
    // unrolled.
    uint32_t sum = 0;
    if (n == profile_length) {
        sum = circular ? summed_differences<true>(xs, y.data(), profile_length)
                       : summed_differences<false>(xs, y.data(), profile_length);
    } else {
        sum = circular ? summed_differences<true>(xs, y.data(), n)
                       : summed_differences<false>(xs, y.data(), n);
    }
    return static_cast<int32_t>(sum / static_cast<uint32_t>(n));
}

int32_t stroke_distance(Stroke& a, Stroke& b) {
    const auto na = static_cast<uint64_t>(a.steps.size());
    const auto nb = static_cast<uint64_t>(b.steps.size());
    const uint64_t r = (std::max(na, nb) + 2) / (std::min(na, nb) + 2);
    if (r - 1 > 2) {
        return rejected_score;
    }
    a.ensure_profiles();
    b.ensure_profiles();
    const int64_t d0 = std::llabs(int64_t{a.first_y} - b.first_y);
    if (d0 > start_height_limit) {
        return rejected_score;
    }
    const int64_t d1 = std::llabs(int64_t{a.last_y} - b.last_y);
    if (d1 > end_height_limit) {
        return rejected_score;
    }
    // Tolerant of a small shift along the stroke: -2, -1, 0 and +1 places.
    const Padded_profile a_directions = padded(a.direction_profile);
    int32_t f = rejected_score;
    for (std::size_t offset = 0; offset <= shift_before + shift_after; ++offset) {
        f = std::min(f, profile_distance(a_directions, b.direction_profile, offset, true));
    }
    if (f > direction_limit) {
        return rejected_score;
    }
    const int32_t g =
        profile_distance(a.centroid_distance_profile, b.centroid_distance_profile, 0, false);
    if (g > distance_limit) {
        return rejected_score;
    }
    const int32_t h =
        profile_distance(a.centroid_direction_profile, b.centroid_direction_profile, 0, true);
    if (h > centroid_direction_limit) {
        return rejected_score;
    }
    const int64_t height_penalty =
        500 * (std::max<int64_t>(d1 - 5, 0) + 2 * std::max<int64_t>(d0 - 4, 0));
    const auto score = static_cast<uint32_t>((g + 60) * (h + 20) * (f + 1) + height_penalty);
    // The subtraction wraps in 32 bits as the score's arithmetic does.
    return static_cast<int32_t>(score - length_term(static_cast<uint32_t>(r)));
}

int32_t prototype_distance(Character_prototype& query, Character_prototype& prototype) {
    if (query.strokes.empty() || prototype.strokes.empty()) {
        return no_stroke_score;
    }
    return std::max(0, stroke_distance(query.strokes.front(), prototype.strokes.front()));
}

}  // namespace trov
