#include "hershey_font.h"

#include <gtest/gtest.h>

namespace handwriting {
namespace {

TEST(HersheyFont, ReadsStrokesInTheFontsOrder) {
    // Glyph 0: no stroke. Glyph 1: margins, then (-2,-9)->(-2,5), pen up, (-2,6)->(-3,7).
    // Glyph 2 runs on over a second line.
    const std::vector<FontGlyph> font = ParseHersheyFont(
        "12345  1JZ\n"
        "12345  6MWPIPW RPXOY\n"
        "12345  4JZ\nNNVVRR\n",
        "f.jhf");
    ASSERT_EQ(font.size(), 3u);
    EXPECT_TRUE(font[0].strokes.empty());
    ASSERT_EQ(font[1].strokes.size(), 2u);
    EXPECT_EQ(font[1].strokes[0].front().x, -2);
    EXPECT_EQ(font[1].strokes[0].front().y, -9);
    EXPECT_EQ(font[1].strokes[0].back().y, 5);
    EXPECT_EQ(font[1].strokes[1].back().x, -3);
    ASSERT_EQ(font[2].strokes.size(), 1u);
    EXPECT_EQ(font[2].strokes[0].size(), 3u);
}

TEST(HersheyFont, RefusesDamagedRecordsNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"12345  1JZ\n12345 xxJZ\n", "f.jhf:2: the count of coordinate pairs is not a number"},
        {"12345  1JZ\n12345  3JZPI\n", "f.jhf:2: the last record is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseHersheyFont(c.text, "f.jhf");
            ADD_FAILURE() << "accepted";
        } catch (const FontError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(HersheyFont, JoinsTheShortestGapsFirstKeepingOrder) {
    // Four strokes; the gaps are 10 (1 to 2), 1 (2 to 3) and 5 (3 to 4).
    std::vector<std::vector<Point>> strokes = {
        {{0, 0}, {1, 0}}, {{11, 0}, {12, 0}}, {{13, 0}, {14, 0}}, {{19, 0}, {20, 0}}};
    const auto joined = JoinToTwoStrokes(strokes);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].size(), 2u);  // the widest gap is the one the pen is lifted over
    ASSERT_EQ(joined[1].size(), 6u);
    EXPECT_EQ(joined[1].front().x, 11);
    EXPECT_EQ(joined[1].back().x, 20);
    EXPECT_EQ(JoinToTwoStrokes({{{0, 0}}, {{5, 5}}}).size(), 2u);  // two stay two
}

TEST(HersheyFont, PutsTheFontIntoDesignUnits) {
    // Glyph 0 stands from y -10 to 10 (capital height), glyph 1 from 0 to 10 (body).
    std::vector<FontGlyph> font(2);
    font[0].strokes = {{{0, -10}, {0, 10}}};
    font[1].strokes = {{{0, 0}, {5, 10}}, {{2, 2}, {3, 3}}, {{9, 9}, {9, 10}}};
    const ShapeSet set = FontShapes(font, u"Hx", {0, 1}, 0, 1, Zone::Letters, "f");
    EXPECT_DOUBLE_EQ(set.bodyTop, 50);
    ASSERT_EQ(set.shapes.size(), 2u);
    EXPECT_EQ(set.shapes[0].strokes[0].front().y, 100);  // the pen goes down at the top
    EXPECT_EQ(set.shapes[0].strokes[0].back().y, 0);
    EXPECT_EQ(set.shapes[1].strokes.size(), 2u);
    EXPECT_THROW(FontShapes(font, u"H", {0}, 5, 1, Zone::Letters, "f"), FontError);
}

}  // namespace
}  // namespace handwriting
