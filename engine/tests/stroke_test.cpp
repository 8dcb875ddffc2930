// The chain of unit moves and the three profiles, on Stroke and the profile functions directly.
#include "stroke.h"

#include <gtest/gtest.h>

#include <vector>

#include "profiles.h"

namespace trov {
namespace {

struct P {
    int32_t x, y;
};

std::vector<Step> repeated(Step s, int n) {
    return std::vector<Step>(n, s);
}

std::vector<int32_t> repeated_values(std::initializer_list<std::pair<int32_t, int>> runs) {
    std::vector<int32_t> v;
    for (const auto& [value, count] : runs) {
        v.insert(v.end(), count, value);
    }
    return v;
}

std::vector<int32_t> as_vector(const Profile& p) {
    return {p.begin(), p.end()};
}

TEST(StrokeChain, DrawToFillsGapsWithUnitMoves) {
    struct Case {
        const char* name;
        P start;
        std::vector<P> points;
        std::vector<Step> steps;
        P last;
    } cases[] = {
        {"a horizontal gap", {7, 9}, {{10, 9}}, {{1, 0}, {1, 0}, {1, 0}}, {10, 9}},
        // The error term runs 2, 3, 4 against 3: the vertical move comes with the third point.
        {"mainly horizontal", {10, 10}, {{13, 11}}, {{1, 0}, {1, 0}, {1, 1}}, {13, 11}},
        {"mainly vertical", {0, 5}, {{2, 9}}, {{0, 1}, {1, 1}, {0, 1}, {1, 1}}, {2, 9}},
        {"a diagonal counts as horizontal",
         {5, 5},
         {{2, 2}},
         {{-1, -1}, {-1, -1}, {-1, -1}},
         {2, 2}},
        {"a neighbour is one step", {5, 5}, {{6, 4}}, {{1, -1}}, {6, 4}},
        {"the same point adds nothing", {5, 5}, {{5, 5}, {5, 5}}, {}, {5, 5}},
        // A last point at (0, 0) reads as no point: the move away from it is not recorded.
        {"a point after (0, 0) adds no step", {1, 1}, {{0, 0}, {1, 0}}, {{-1, -1}}, {1, 0}},
        {"a gap leaving (0, 0) loses its first move", {0, 0}, {{3, 0}}, {{1, 0}, {1, 0}}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stroke s;
        s.start_at(c.start.x, c.start.y);
        for (const P& p : c.points) {
            EXPECT_TRUE(s.draw_to(p.x, p.y));
        }
        EXPECT_EQ(s.steps, c.steps);
        EXPECT_EQ(s.first_x, c.start.x);
        EXPECT_EQ(s.first_y, c.start.y);
        EXPECT_EQ(s.last_x, c.last.x);
        EXPECT_EQ(s.last_y, c.last.y);
    }
}

TEST(StrokeChain, StepComponentsKeepTheLowEightBitsOfTheDifference) {
    Stroke s;
    s.start_at(100, 100);
    s.add_point(-100, 300);  // differences -200 and 200 wrap to 56 and -56
    EXPECT_EQ(s.steps, (std::vector<Step>{{56, -56}}));
}

TEST(StrokeChain, StepLimitIsTestedOncePerCall) {
    Stroke s;
    s.start_at(0, 1);
    EXPECT_TRUE(s.draw_to(500, 1));  // 500 steps: still under the limit
    EXPECT_TRUE(s.draw_to(530, 1));  // the whole gap is taken
    EXPECT_EQ(s.steps.size(), 530u);
    EXPECT_FALSE(s.draw_to(531, 1));  // beyond 500 steps: nothing changes
    EXPECT_EQ(s.steps.size(), 530u);
    EXPECT_EQ(s.last_x, 530);

    Stroke at_501;
    at_501.start_at(0, 1);
    at_501.draw_to(501, 1);
    EXPECT_FALSE(at_501.draw_to(502, 1));
    EXPECT_EQ(at_501.steps.size(), 501u);
}

TEST(StrokeChain, CloseStrokeReplacesShortChainsByOneStep) {
    struct Case {
        int steps;
        std::size_t closed;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Stroke s;
        s.start_at(20, 30);
        s.draw_to(20, 30 + c.steps);
        s.close_stroke();
        ASSERT_EQ(s.steps.size(), c.closed);
        if (c.steps < 3) {
            EXPECT_EQ(s.steps[0], (Step{1, 0}));
        } else {
            EXPECT_EQ(s.steps[0], (Step{0, 1}));
        }
        EXPECT_EQ(s.last_y, 30 + c.steps);  // the points stay as they were
    }
}

TEST(Directions, CodesOnTheCircleOf256Steps) {
    struct Case {
        int64_t dx, dy;
        int32_t code;
    } cases[] = {
        {0, 0, 64},
        {0, 3, 64},
        {0, -1, 192},
        {4, 0, 0},
        {-2, 0, 128},
        {1, 1, 32},
        {-1, 1, 96},
        {1, -1, 224},
        {-1, -1, 160},
        {3, 4, 37},
        {2, 5, 49},
        {5, 1, 8},
        {-5, 2, 112},
        {4, -3, 230},
        {-3, -4, 165},
        // Beyond 5 the vector is scaled to a largest component of 5 first.
        {10, 0, 0},
        {10, 10, 32},
        {100, 1, 0},
        {-640, 320, 128 - 16},  // (-5, 2)
        {0, -200, 192},
        {7, 6, 27},
        {6, 7, 37},  // (5, 4) and (4, 5)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(direction_code(c.dx, c.dy), c.code);
    }
}

TEST(Resampling, BinsAndStretchesToTwentyFiveValues) {
    auto alternating = [](int32_t a, int32_t b, int n) {
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i) {
            v.push_back(i % 2 == 0 ? a : b);
        }
        return v;
    };
    std::vector<int32_t> tens;
    for (int i = 0; i < 30; ++i) {
        tens.push_back(10 * (i % 3 + 1));
    }
    struct Case {
        const char* name;
        std::vector<int32_t> values;
        bool circular;
        std::vector<int32_t> first;  // the first outputs
    } cases[] = {
        // 2 counts as 258 beside 250.
        {"circular 250 and 2", alternating(250, 2, 50), true, std::vector<int32_t>(25, 254)},
        // 60 counts as 316 beside 200; the mean 258 is taken modulo 256.
        {"circular 200 and 60", alternating(200, 60, 50), true, std::vector<int32_t>(25, 2)},
        {"circular 0 and 256 are one direction", alternating(0, 256, 50), true,
         std::vector<int32_t>(25, 256)},
        {"a circular mean of exactly 256 stays", alternating(250, 6, 50), true,
         std::vector<int32_t>(25, 256)},
        // The fifth bin (values 12 and 13) holds 20 and 30.
        {"not circular", tens, false, {10, 20, 30, 10, 25}},
        {"short profiles repeat", {1, 2, 3}, false, repeated_values({{1, 9}, {2, 8}, {3, 8}})},
        {"one value", {7}, true, std::vector<int32_t>(25, 7)},
        {"no values give zeros", {}, false, std::vector<int32_t>(25, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Profile out = resample_profile(c.values, c.circular);
        EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + c.first.size()), c.first);
    }
}

TEST(Profiles, OfTypicalAndDegenerateChains) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int32_t> direction, centroid_direction, centroid_distance;
    } cases[] = {
        {"a tap", repeated({1, 0}, 1), std::vector<int32_t>(25, 0), std::vector<int32_t>(25, 1),
         std::vector<int32_t>(25, 0)},
        // Only even-numbered steps advance the sample position: the distance profile covers
        // the first half of the path.
        {"twenty steps right",
         repeated({1, 0}, 20),
         std::vector<int32_t>(25, 0),
         repeated_values({{0, 13}, {64, 1}, {128, 11}}),
         {255, 255, 255, 206, 206, 162, 162, 162, 123, 123, 90, 90, 90,
          61,  61,  38,  38,  38,  20,  20,  7,   7,   7,   0,  0}},
        {"no steps",
         {},
         std::vector<int32_t>(25, 64),
         std::vector<int32_t>(25, 1),
         std::vector<int32_t>(25, 0)},
        // Moves from a data file far beyond unit length: window sums (635, -640) scale to
        // (4, -5); the centroid vectors to (4, -5) five times, then (-5, 5), (-4, 5), (-4, 5).
        {"large moves",
         repeated({127, -128}, 8),
         std::vector<int32_t>(25, 256 - 37),
         repeated_values({{256 - 37, 16}, {128 - 32, 3}, {128 - 37, 6}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Profile distances = make_centroid_distance_profile(c.steps);
        EXPECT_EQ(as_vector(make_direction_profile(c.steps)), c.direction);
        EXPECT_EQ(as_vector(make_centroid_direction_profile(c.steps)), c.centroid_direction);
        if (!c.centroid_distance.empty()) {
            EXPECT_EQ(as_vector(distances), c.centroid_distance);
        }
        for (const int32_t v : distances) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 255);
        }
    }
}

// A chain of over 2^20 steps has its centroid directions computed in 64 bits, shorter ones in 32:
// each gives the profile of a straight line. Of 2^20 + 1 steps right, the centroid lies at step
// 524289: twelve bins point right to it, twelve back, and the middle bin holds 20973 zeros, one
// 64 and 20970 values of 128, a mean of 63.
TEST(Profiles, LongChainsPointToTheirCentroidAsShortOnesDo) {
    struct Case {
        Step step;
        int steps;
        std::vector<int32_t> centroid_direction;
    } cases[] = {
        {{1, 0}, (1 << 20) + 1, repeated_values({{0, 12}, {63, 1}, {128, 12}})},
        {{1, 0}, 20, repeated_values({{0, 13}, {64, 1}, {128, 11}})},
        // The longest chain computed in 32 bits, of the largest moves: 20973 values of 32 and
        // 20970 of 160 in the middle bin.
        {{127, 127}, 1 << 20, repeated_values({{32, 12}, {95, 1}, {160, 12}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(as_vector(make_centroid_direction_profile(repeated(c.step, c.steps))),
                  c.centroid_direction);
    }
}

// Packing keeps each value's low byte (a direction of 256 becomes 0) and pads with zeros.
TEST(Profiles, PackIntoThirtyTwoBytes) {
    Profile profile;
    profile.fill(7);
    profile[0] = 256;
    profile[24] = 255;
    const Packed_profile packed = pack_profile(profile);
    EXPECT_EQ(packed[0], 0);
    EXPECT_EQ(packed[1], 7);
    EXPECT_EQ(packed[24], 255);
    for (std::size_t i = 25; i < packed_length; ++i) {
        EXPECT_EQ(packed[i], 0) << i;
    }
}

TEST(Centroid, IsTheTruncatedMeanOfThePointsAfterEachStep) {
    struct Case {
        std::vector<Step> steps;
        int64_t x, y;
    } cases[] = {
        {repeated({1, 0}, 20), 10, 0},  // 210 / 20
        {repeated({-1, 1}, 4), -2, 2},  // -10 / 4 truncates toward zero
        {{}, 0, 0},
        {repeated({127, 127}, 1000), 63563, 63563},
    };
    for (const Case& c : cases) {
        const Centroid m = centroid(c.steps);
        EXPECT_EQ(m.x, c.x);
        EXPECT_EQ(m.y, c.y);
    }
}

}  // namespace
}  // namespace trov
