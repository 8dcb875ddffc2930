// The three profile fits of a query stroke against a prototype stroke, as sums of byte
// differences: what a match computes for every prototype that passes the outline tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "profiles.h"

namespace trov {

// The query's side of every fit, made once per match. Direction bytes x are held as 128 - x: y -
// x + 128 taken modulo 256 lies as far from 128 as y lies from x round the circle of 256, so a
// byte addition and a plain difference from 128 give the circular difference. The padding bytes
// (128 - 0 beside the prototype's 0) then add nothing, as the distance profile's zeros do.
struct Query_profiles {
    // The direction profile read shifted by -2, -1, 0 and +1 places.
    std::array<Packed_profile, 4> shifted_directions;
    Packed_profile centroid_direction;
    Packed_profile centroid_distance;
};

namespace bytewise {

// One byte at a time: the definition, and the form used where no vector instructions are known.
inline uint32_t circular_sum(const Packed_profile& recentred_x, const Packed_profile& y) {
    uint32_t sum = 0;
    for (std::size_t k = 0; k < packed_length; ++k) {
        const int32_t d = static_cast<uint8_t>(y[k] + recentred_x[k]) - 128;
        sum += static_cast<uint32_t>(d < 0 ? -d : d);
    }
    return sum;
}

inline uint32_t centroid_direction_sum(const Query_profiles& q, const Packed_profiles& p) {
    return circular_sum(q.centroid_direction, p.centroid_direction);
}

inline uint32_t centroid_distance_sum(const Query_profiles& q, const Packed_profiles& p) {
    uint32_t sum = 0;
    for (std::size_t k = 0; k < packed_length; ++k) {
        const int32_t d = int32_t{q.centroid_distance[k]} - int32_t{p.centroid_distance[k]};
        sum += static_cast<uint32_t>(d < 0 ? -d : d);
    }
    return sum;
}

inline uint32_t least_direction_sum(const Query_profiles& q, const Packed_profiles& p) {
    uint32_t least = circular_sum(q.shifted_directions[0], p.direction);
    for (std::size_t s = 1; s < q.shifted_directions.size(); ++s) {
        least = std::min(least, circular_sum(q.shifted_directions[s], p.direction));
    }
    return least;
}

}  // namespace bytewise

#if defined(__SSE2__)

namespace vectorised {

// Each profile as two 16-byte halves; psadbw sums the differences of each 8-byte quarter into a
// 64-bit lane, and the two halves' lanes are added.
inline __m128i load(const Packed_profile& p, std::size_t half) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.data() + 16 * half));
}

inline __m128i circular_lanes(const Packed_profile& recentred_x, __m128i y0, __m128i y1) {
    const __m128i centre = _mm_set1_epi8(static_cast<char>(128));
    return _mm_add_epi64(_mm_sad_epu8(_mm_add_epi8(load(recentred_x, 0), y0), centre),
                         _mm_sad_epu8(_mm_add_epi8(load(recentred_x, 1), y1), centre));
}

// The low 64-bit lane plus the high.
inline __m128i lanes_added(__m128i lanes) {
    return _mm_add_epi64(lanes, _mm_unpackhi_epi64(lanes, lanes));
}

inline uint32_t total(__m128i lanes) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(lanes_added(lanes)));
}

inline uint32_t centroid_direction_sum(const Query_profiles& q, const Packed_profiles& p) {
    return total(circular_lanes(q.centroid_direction, load(p.centroid_direction, 0),
                                load(p.centroid_direction, 1)));
}

inline uint32_t centroid_distance_sum(const Query_profiles& q, const Packed_profiles& p) {
    return total(
        _mm_add_epi64(_mm_sad_epu8(load(q.centroid_distance, 0), load(p.centroid_distance, 0)),
                      _mm_sad_epu8(load(q.centroid_distance, 1), load(p.centroid_distance, 1))));
}

// Every lane holds at most 16 * 255 < 2^12 and a total at most 32 * 255 < 2^13, so the four
// shifted sums travel as 16-bit fields of one vector and their least is taken there.
inline uint32_t least_direction_sum(const Query_profiles& q, const Packed_profiles& p) {
    const __m128i y0 = load(p.direction, 0);
    const __m128i y1 = load(p.direction, 1);
    __m128i sums = circular_lanes(q.shifted_directions[0], y0, y1);
    sums = _mm_or_si128(sums, _mm_slli_epi64(circular_lanes(q.shifted_directions[1], y0, y1), 16));
    sums = _mm_or_si128(sums, _mm_slli_epi64(circular_lanes(q.shifted_directions[2], y0, y1), 32));
    sums = _mm_or_si128(sums, _mm_slli_epi64(circular_lanes(q.shifted_directions[3], y0, y1), 48));
    __m128i least = lanes_added(sums);
    least = _mm_min_epi16(least, _mm_shufflelo_epi16(least, _MM_SHUFFLE(1, 0, 3, 2)));
    least = _mm_min_epi16(least, _mm_shufflelo_epi16(least, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(least) & 0xffff);
}

}  // namespace vectorised

namespace fits = vectorised;

#else

namespace fits = bytewise;

#endif

// Summed differences over the 25 values (over the 32 packed bytes): circular for the centroid
// directions, plain for the centroid distances, and the least of the four shifted circular
// direction sums. Each on its own, so that a fit over its limit spares the others.
inline uint32_t centroid_direction_sum(const Query_profiles& q, const Packed_profiles& p) {
    return fits::centroid_direction_sum(q, p);
}

inline uint32_t centroid_distance_sum(const Query_profiles& q, const Packed_profiles& p) {
    return fits::centroid_distance_sum(q, p);
}

inline uint32_t least_direction_sum(const Query_profiles& q, const Packed_profiles& p) {
    return fits::least_direction_sum(q, p);
}

}  // namespace trov
