// The three 25-value shape profiles of a chain of moves, and the helpers they are built from.
// All arithmetic is integer; directions come from a table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "stroke.h"

namespace trov {

inline constexpr std::size_t profile_length = 25;
using Profile = std::array<int32_t, profile_length>;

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
Profile resample_profile(std::span<const int32_t> values, bool circular);

Profile make_direction_profile(const std::vector<Step>& steps);
Profile make_centroid_direction_profile(const std::vector<Step>& steps);
Profile make_centroid_distance_profile(const std::vector<Step>& steps);

struct Profiles {
    Profile direction;
    Profile centroid_direction;
    Profile centroid_distance;
};

// What the makers fill on their way, kept by a caller that makes many profiles so that it is not
// allocated for each.
struct Profile_buffers {
    std::vector<int32_t> values;
    std::vector<int32_t> second;
};

// All three at once, the centroid found once.
Profiles make_profiles(const std::vector<Step>& steps, Profile_buffers& buffers);

// A profile as matching reads it: one byte per value, padded with zeros to 32 bytes so that a
// comparison runs over whole vectors of bytes. Directions are kept modulo 256 (a resampled 256 is
// the direction 0), which leaves every difference taken the short way round the circle as it
// was; distance values lie in 0..255 already.
inline constexpr std::size_t packed_length = 32;
using Packed_profile = std::array<uint8_t, packed_length>;

Packed_profile pack_profile(std::span<const int32_t, profile_length> values);

// The three profiles of a chain, packed, in the order a match compares them.
struct alignas(32) Packed_profiles {
    Packed_profile centroid_direction;
    Packed_profile centroid_distance;
    Packed_profile direction;
};

Packed_profiles make_packed_profiles(const std::vector<Step>& steps, Profile_buffers& buffers);

}  // namespace trov
