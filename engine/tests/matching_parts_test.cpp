// The match's fast parts against their plain forms: division by multiplication against the
// division, the vector profile fits against the byte-by-byte sums, and the vector outline screen
// against the outline tests of each pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_division.h"
#include "matching.h"
#include "profile_fit.h"

namespace trov {
namespace {

TEST(ExactDivision, EqualsTheDivisionForEveryKindOfDivisor) {
    constexpr uint64_t u32_max = std::numeric_limits<uint32_t>::max();
    const uint64_t divisors[] = {1,
                                 2,
                                 3,
                                 7,
                                 25,
                                 26,
                                 255,
                                 641,
                                 65537,
                                 (1u << 31) - 1,
                                 1u << 31,
                                 u32_max - 1,
                                 u32_max,
                                 u32_max + 1,
                                 u32_max + 2,
                                 uint64_t{1} << 40,
                                 std::numeric_limits<uint64_t>::max()};
    std::mt19937_64 random(5);
    for (const uint64_t d : divisors) {
        SCOPED_TRACE("divisor " + std::to_string(d));
        const Exact_divisor divisor(d);
        std::vector<uint32_t> numerators = {
            0, 1, 2, static_cast<uint32_t>(u32_max), 0x80000000u, 0x7fffffffu};
        // Around the multiples of d, where a rounding error would show first.
        for (uint64_t k : {uint64_t{1}, uint64_t{2}, uint64_t{1000}, u32_max / d}) {
            for (int64_t step = -1; step <= 1; ++step) {
                const uint64_t n = k * d + static_cast<uint64_t>(step);
                if (n <= u32_max) {
                    numerators.push_back(static_cast<uint32_t>(n));
                }
            }
        }
        for (int i = 0; i < 2000; ++i) {
            numerators.push_back(static_cast<uint32_t>(random()));
        }
        for (const uint32_t n : numerators) {
            ASSERT_EQ(divisor.divide(n), n / d) << "numerator " << n;
        }
    }
}

// Profiles of any bytes, with the extremes of a circle and of a distance often among them.
Packed_profile random_profile(std::mt19937& random) {
    const uint8_t extremes[] = {0, 1, 127, 128, 129, 255};
    Packed_profile p{};
    for (std::size_t k = 0; k < profile_length; ++k) {
        p[k] = random() % 3 == 0 ? extremes[random() % 6] : static_cast<uint8_t>(random());
    }
    return p;
}

TEST(ProfileFit, VectorSumsEqualTheByteSums) {
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        Query_profiles q;
        for (Packed_profile& shifted : q.shifted_directions) {
            shifted = random_profile(random);
        }
        q.centroid_direction = random_profile(random);
        q.centroid_distance = random_profile(random);
        // The query's padding as the match makes it: 128 - 0 beside the directions' zeros.
        for (Packed_profile* p :
             {&q.shifted_directions[0], &q.shifted_directions[1], &q.shifted_directions[2],
              &q.shifted_directions[3], &q.centroid_direction}) {
            std::fill(p->begin() + profile_length, p->end(), 128);
        }
        const Packed_profiles p{random_profile(random), random_profile(random),
                                random_profile(random)};
        ASSERT_EQ(centroid_direction_sum(q, p), bytewise::centroid_direction_sum(q, p));
        ASSERT_EQ(centroid_distance_sum(q, p), bytewise::centroid_distance_sum(q, p));
        ASSERT_EQ(least_direction_sum(q, p), bytewise::least_direction_sum(q, p));
    }
}

TEST(ProfileFit, SumsReachTheirLargestValues) {
    // Every direction half a turn away and every distance 255 apart: 25 * 128 and 25 * 255.
    Query_profiles q;
    for (Packed_profile& shifted : q.shifted_directions) {
        shifted.fill(128);  // 128 - 0 everywhere: direction 0
    }
    q.centroid_direction.fill(128);
    q.centroid_distance.fill(0);
    Packed_profiles p{};
    std::fill(p.centroid_direction.begin(), p.centroid_direction.begin() + profile_length, 128);
    std::fill(p.direction.begin(), p.direction.begin() + profile_length, 128);
    std::fill(p.centroid_distance.begin(), p.centroid_distance.begin() + profile_length, 255);
    EXPECT_EQ(centroid_direction_sum(q, p), 25u * 128);
    EXPECT_EQ(centroid_distance_sum(q, p), 25u * 255);
    EXPECT_EQ(least_direction_sum(q, p), 25u * 128);
    // The least of the four shifted sums, wherever it lies.
    for (std::size_t best = 0; best < 4; ++best) {
        SCOPED_TRACE("shift " + std::to_string(best));
        Query_profiles r = q;
        r.shifted_directions[best][3] = 0;  // 128 - 128: one value matches exactly
        EXPECT_EQ(least_direction_sum(r, p), 24u * 128);
    }
}

// Outlines near the limits of each test, and far outside the reach of the screen's columns.
Stroke_outline random_outline(std::mt19937& random) {
    const auto pick = [&](std::initializer_list<int64_t> values) {
        return *(values.begin() + random() % values.size());
    };
    Stroke_outline o;
    switch (random() % 4) {
        case 0:
            o.steps = static_cast<uint64_t>(pick({0, 1, 2, 7999, 8000, 8001, 40000, 4000000000}));
            break;
        default:
            o.steps = random() % 200;
    }
    const auto height = [&]() -> int32_t {
        if (random() % 8 == 0) {
            return static_cast<int32_t>(
                pick({-2147483648LL, -16001, -16000, 15999, 16000, 16001, 2147483647}));
        }
        return static_cast<int32_t>(random() % 80) - 10;
    };
    o.first_y = height();
    o.last_y = height();
    return o;
}

TEST(OutlineScreen, BitsAreTheOutlineTestsWheneverNothingWasNarrowed) {
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Outline_columns columns;
        std::vector<Stroke_outline> outlines;
        // Counts on both sides of a word of bits and of a vector.
        const int count = static_cast<int>(random() % 150);
        for (int i = 0; i < count; ++i) {
            outlines.push_back(random_outline(random));
            columns.add(outlines.back());
        }
        for (int q = 0; q < 10; ++q) {
            const Stroke_outline query = random_outline(random);
            std::vector<uint64_t> fast, plain;
            const bool exact = columns.screen(query, fast);
            ASSERT_EQ(columns.screen_one_by_one(query, plain), exact);
            ASSERT_EQ(fast, plain);
            ASSERT_EQ(fast.size(), (outlines.size() + 63) / 64);
            for (std::size_t i = 0; i < fast.size() * 64; ++i) {
                const bool kept = (fast[i / 64] >> (i % 64)) & 1;
                if (i >= outlines.size()) {
                    ASSERT_FALSE(kept) << "bit beyond the last column " << i;
                    continue;
                }
                const bool passes = passes_outline_tests(query, outlines[i]);
                // A narrowed screen may keep more, never fewer.
                if (exact) {
                    ASSERT_EQ(kept, passes) << "column " << i;
                } else if (passes) {
                    ASSERT_TRUE(kept) << "column " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace trov
