#include "hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

const sets::Alphabet& Ways() {
    static const sets::Alphabet a = sets::ParseAlphabet(
        "set T\nsymbols lot\n"
        "l  m .5 0  l .5 1\n"
        "o  m .5 0  a .5 .5 .5 .5 -90 -450\n"
        "t  m .5 0  l .5 1 / m 0 .3 l 1 .3\n",
        "t.txt");
    return a;
}

TEST(Hand, DrawsInsideTheZoneAtPenSpacingKeepingTheStrokes) {
    Hand hand(7);
    HandRanges ranges;
    for (const sets::Way& way : Ways().ways) {
        SCOPED_TRACE(sets::Utf8(way.symbol));
        for (int i = 0; i < 200; ++i) {
            Drawing d = hand.Write(way);
            ASSERT_EQ(d.strokes.size(), way.strokes.size());
            for (const auto& stroke : d.strokes) {
                ASSERT_FALSE(stroke.empty());
                for (size_t k = 0; k < stroke.size(); ++k) {
                    EXPECT_GE(stroke[k].x, 0);
                    EXPECT_LT(stroke[k].x, sets::FrameWidth);
                    EXPECT_GE(stroke[k].y, 0);
                    EXPECT_LT(stroke[k].y, sets::FrameHeight);
                    if (k > 0) {
                        // At most the largest spacing, plus a pixel of jitter at each end.
                        double gap = std::hypot(stroke[k].x - stroke[k - 1].x,
                                                stroke[k].y - stroke[k - 1].y);
                        EXPECT_LE(gap, ranges.maxSpacing + 2 * std::sqrt(2.0) + 0.5);
                    }
                }
            }
        }
    }
}

TEST(Hand, VariesSizeSlantAndPositionWithinItsRanges) {
    Hand hand(11);
    const sets::Way& stem = Ways().ways[0];  // a vertical line the height of the box
    double minHeight = 1e9, maxHeight = 0, minTop = 1e9, maxTop = 0, maxLean = 0;
    for (int i = 0; i < 500; ++i) {
        Drawing d = hand.Write(stem);
        const auto& s = d.strokes[0];
        auto [lo, hi] =
            std::minmax_element(s.begin(), s.end(), [](auto a, auto b) { return a.y < b.y; });
        double h = hi->y - lo->y;
        minHeight = std::min(minHeight, h), maxHeight = std::max(maxHeight, h);
        minTop = std::min<double>(minTop, lo->y), maxTop = std::max<double>(maxTop, lo->y);
        maxLean = std::max(maxLean, std::abs(static_cast<double>(s.back().x - s.front().x)) / h);
    }
    HandRanges r;
    // Wobble stretches or squeezes a little beyond the nominal box.
    EXPECT_GE(minHeight, r.minHeight * 0.85);
    EXPECT_LE(minHeight, r.minHeight * 1.2);
    EXPECT_LE(maxHeight, r.maxHeight * 1.15);
    EXPECT_GE(maxHeight, r.maxHeight * 0.85);
    EXPECT_GT(maxTop - minTop, 25) << "small writing lands high and low";
    EXPECT_GT(maxLean, std::tan(10 * 3.14159 / 180)) << "slanted writing occurs";
    EXPECT_LT(maxLean, std::tan(25 * 3.14159 / 180));
}

TEST(Hand, IsRepeatableBySeed) {
    const sets::Way& o = Ways().ways[1];
    auto points = [&](uint64_t seed) {
        Hand hand(seed);
        return hand.Write(o).strokes[0];
    };
    EXPECT_EQ(points(3), points(3));
    EXPECT_NE(points(3), points(4));
}

TEST(Hand, TapsSometimesDeliverNoSampleAfterThePenDown) {
    sets::Alphabet a = sets::ParseAlphabet("set T\nsymbols .\n. m .5 .9\n", "t.txt");
    Hand hand(5);
    int bare = 0, moved = 0;
    for (int i = 0; i < 100; ++i) {
        const std::vector<sets::IntPoint> s = hand.Write(a.ways[0]).strokes[0];
        ASSERT_LE(s.size(), 3u);
        (s.size() == 1 ? bare : moved)++;
        for (auto p : s) EXPECT_LE(std::abs(p.x - s[0].x) + std::abs(p.y - s[0].y), 1);
    }
    EXPECT_GT(bare, 20);
    EXPECT_GT(moved, 20);
}

}  // namespace
}  // namespace bench
