#include "writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "hand_file.h"

namespace handwriting {
namespace {

const char* const Hands =
    "zone letters\nsymbols it\n"
    "glyph i stem-then-dot\nstroke M 10 50 L 10 0\nstroke dot 10 72\n"
    "glyph t stem-then-bar 2\nstroke M 18 90 L 18 0\nstroke M 2 52 L 36 52\n"
    "glyph t bar-then-stem\nstroke M 2 52 L 36 52\nstroke M 18 90 L 18 0\n";

TEST(Writer, WritesEverySymbolInTheFieldInTheHandsOrder) {
    for (Zone zone : {Zone::Letters, Zone::Digits}) {
        ShapeSet set = ParseHandFile(Hands, "h.txt");
        set.zone = zone;
        const std::vector<Drawing> base = WriteTestBase(set, 20, 7);
        ASSERT_EQ(base.size(), 40u);
        for (size_t i = 0; i < base.size(); ++i) {
            SCOPED_TRACE(i);
            const Drawing& d = base[i];
            EXPECT_EQ(d.symbol, i < 20 ? u'i' : u't');
            ASSERT_EQ(d.strokes.size(), 2u);
            for (const PenStroke& s : d.strokes) {
                ASSERT_FALSE(s.empty());
                for (PenPoint p : s) {
                    EXPECT_GE(p.x, 0);
                    EXPECT_LT(p.x, ZoneWidth(zone));
                    EXPECT_GE(p.y, 0);
                    EXPECT_LT(p.y, ZoneHeight);
                }
            }
            // A stem is written downward and is long; the dot is a few points at most.
            if (d.symbol == u'i') {
                EXPECT_LT(d.strokes[0].front().y, d.strokes[0].back().y);
                EXPECT_GT(d.strokes[0].size(), 5u);
                EXPECT_LE(d.strokes[1].size(), 3u);
            }
        }
        // The t's take their two hands in turn, the stem-first one (mostly vertical) twice a round
        // as its weight says, then the bar-first one.
        auto vertical = [](const PenStroke& s) {
            return std::abs(s.back().y - s.front().y) > std::abs(s.back().x - s.front().x);
        };
        EXPECT_TRUE(vertical(base[20].strokes[0]));
        EXPECT_TRUE(vertical(base[21].strokes[0]));
        EXPECT_FALSE(vertical(base[22].strokes[0]));
        EXPECT_TRUE(vertical(base[23].strokes[0]));
    }
}

TEST(Writer, SameSeedSameDrawingsOtherSeedOthers) {
    const ShapeSet set = ParseHandFile(Hands, "h.txt");
    auto points = [](const std::vector<Drawing>& base) {
        std::vector<int> out;
        for (const Drawing& d : base)
            for (const PenStroke& s : d.strokes)
                for (PenPoint p : s) out.insert(out.end(), {p.x, p.y});
        return out;
    };
    EXPECT_EQ(points(WriteTestBase(set, 5, 3)), points(WriteTestBase(set, 5, 3)));
    EXPECT_NE(points(WriteTestBase(set, 5, 3)), points(WriteTestBase(set, 5, 4)));
}

TEST(Writer, WritersDiffer) {
    // Twenty writers of one stem: their sizes, places and sampling are not all alike.
    const ShapeSet set =
        ParseHandFile("zone letters\nsymbols l\nglyph l plain\nstroke M 10 100 L 10 0\n", "h.txt");
    const std::vector<Drawing> base = WriteTestBase(set, 20, 1);
    std::set<int> heights, lefts, counts;
    for (const Drawing& d : base) {
        heights.insert(d.strokes[0].back().y - d.strokes[0].front().y);
        lefts.insert(d.strokes[0].front().x);
        counts.insert(static_cast<int>(d.strokes[0].size()));
    }
    EXPECT_GT(heights.size(), 8u);
    EXPECT_GT(lefts.size(), 8u);
    EXPECT_GT(counts.size(), 8u);
}

}  // namespace
}  // namespace handwriting
