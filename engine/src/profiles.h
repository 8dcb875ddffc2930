// The three 25-value shape profiles of a chain of moves, and the helpers they are built from.
// All arithmetic is integer; directions come from a table.
#pragma once

#include <cstdint>
#include <vector>

#include "stroke.h"

namespace trov {

inline constexpr std::size_t profile_length = 25;

// Direction of (dx, dy) on a circle of 256 steps: 0 is +x, 64 is +y, 128 is -x, 192 is -y;
// (0, 0) gives 64. Components beyond 5 in magnitude are first scaled down to a largest
// component of 5 (truncating toward zero), as the centroid directions are.
int32_t direction_code(int64_t dx, int64_t dy);

struct Centroid {
    int64_t x = 0;
    int64_t y = 0;
};

// Mean of the points after each step, relative to the first point (which is not part of the
// mean), truncated toward zero. A chain without steps has its centroid at the first point.
Centroid centroid(const std::vector<Step>& steps);

// Stretches or bins values to profile_length values. Circular values are directions: a bin's
// mean is taken the short way round the circle.
std::vector<int32_t> resample_profile(const std::vector<int32_t>& values, bool circular);

std::vector<int32_t> make_direction_profile(const std::vector<Step>& steps);
std::vector<int32_t> make_centroid_direction_profile(const std::vector<Step>& steps);
std::vector<int32_t> make_centroid_distance_profile(const std::vector<Step>& steps);

}  // namespace trov
