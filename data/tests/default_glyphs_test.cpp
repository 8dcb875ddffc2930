#include "alphabet/default_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace sets {
namespace {

TEST(PenSamples, SpacesSamplesAlongThePathAndKeepBothEnds) {
    struct Case {
        const char* name;
        std::vector<Point> path;
        double spacing;
        std::vector<IntPoint> expect;
    } cases[] = {
        {"line", {{0, 0}, {10, 0}}, 4, {{0, 0}, {4, 0}, {8, 0}, {10, 0}}},
        {"corner carries the distance on",
         {{0, 0}, {3, 0}, {3, 3}},
         2,
         {{0, 0}, {2, 0}, {3, 1}, {3, 3}}},
        {"spacing longer than the path", {{0, 0}, {3, 4}}, 20, {{0, 0}, {3, 4}}},
        {"tap", {{5.4, 6.6}}, 2, {{5, 7}}},
        {"rounding repeats are dropped", {{0, 0}, {1, 0}}, 0.3, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PenSamples(c.path, c.spacing), c.expect);
    }
}

TEST(GlyphEntries, SeparatesStrokes) {
    std::vector<IntPoint> e = GlyphEntries({{{1, 2}, {3, 4}}, {{5, 6}}});
    std::vector<IntPoint> expect = {{1, 2}, {3, 4}, GlyphSeparatorMark, {5, 6}};
    EXPECT_EQ(e, expect);
}

// Every shipped set: every way of every symbol present at its three heights at least, every point
// inside the frame (so no point can read back as a separator or an end).
TEST(DefaultGlyphs, ShippedSetsFitTheFrameAndTheSampleLimit) {
    for (const char* stem : {"eng", "rus", "nums", "hard", "punct"}) {
        SCOPED_TRACE(stem);
        Alphabet a = LoadAlphabet(std::filesystem::path(VELOPIS_ALPHABETS_DIR) /
                                  (std::string(stem) + ".txt"));
        std::map<char16_t, int> perSymbol;
        for (const SymbolGlyph& g : DefaultGlyphs(a)) {
            ++perSymbol[g.symbol];
            ASSERT_FALSE(g.entries.empty());
            EXPECT_FALSE(g.entries.front() == GlyphSeparatorMark);
            EXPECT_FALSE(g.entries.back() == GlyphSeparatorMark);
            for (IntPoint p : g.entries) {
                if (p == GlyphSeparatorMark) continue;
                EXPECT_GE(p.x, 0);
                EXPECT_LT(p.x, FrameWidth);
                EXPECT_GE(p.y, 0);
                EXPECT_LT(p.y, FrameHeight);
            }
        }
        for (char16_t s : a.symbols) {
            const int ways = static_cast<int>(WaysOf(a, s).size());
            EXPECT_GE(perSymbol[s], std::max(MaxSamplesPerSymbol, MinSamplesPerWay * ways))
                << Utf8(s);
        }
    }
}

TEST(DefaultGlyphs, SpreadsSamplesOverWaysAndPlacesTapsOverTheHeight) {
    Alphabet a = ParseAlphabet(
        "set T\nsymbols abt\n"
        "a m .5 0 l .5 1\n"
        "b m .5 0 l .5 1 / m .5 .5\n"
        "b m 0 0 l 1 0\n"
        "t m .5 .5\n",
        "t.txt");
    std::vector<SymbolGlyph> glyphs = DefaultGlyphs(a);
    std::map<char16_t, int> perSymbol;
    int separators = 0;
    std::vector<int> tapHeights;
    for (const SymbolGlyph& g : glyphs) {
        ++perSymbol[g.symbol];
        for (IntPoint p : g.entries) separators += p == GlyphSeparatorMark;
        if (g.symbol == u't') {
            ASSERT_EQ(g.entries.size(), 1u);
            tapHeights.push_back(g.entries[0].y);
        }
    }
    EXPECT_EQ(perSymbol[u'a'], MaxSamplesPerSymbol) << "a single way keeps all five";
    EXPECT_EQ(perSymbol[u'b'], 2 * MinSamplesPerWay) << "each of two ways gets three";
    EXPECT_EQ(separators, MinSamplesPerWay) << "one glyph per sample of the two-stroke way";
    // A tap that delivers no sample reaches the matcher at height 0, which the matcher's reach of
    // 18 pixels must meet; the others must meet taps anywhere down to the foot of the frame.
    ASSERT_EQ(tapHeights.size(), 5u);
    for (int y = 0; y < FrameHeight; ++y) {
        bool reached = false;
        for (int t : tapHeights) reached |= std::abs(t - y) <= 18;
        EXPECT_TRUE(reached) << "a tap at height " << y;
    }
}

TEST(DefaultGlyphs, ASlantedSetAddsOneLeaningGlyphPerWayButNoneForATap) {
    Alphabet a = ParseAlphabet(
        "set T\nsymbols ab\nslant 20\n"
        "a m .5 0 l .5 1\n"
        "b m .5 .5\n",
        "t.txt");
    std::vector<SymbolGlyph> glyphs = DefaultGlyphs(a);
    ASSERT_EQ(glyphs.size(), 2u * MaxSamplesPerSymbol + 1);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<IntPoint>& e = glyphs[i].entries;
        const bool leaning = i == MaxSamplesPerSymbol;
        EXPECT_EQ(glyphs[i].symbol, i <= MaxSamplesPerSymbol ? u'a' : u'b');
        if (glyphs[i].symbol == u'b') {
            EXPECT_EQ(e.size(), 1u);
            continue;
        }
        // The stem leans right by 20 degrees: its top stands tan(20) of its height right of its
        // foot; the upright glyphs stay vertical.
        const double lean =
            static_cast<double>(e.front().x - e.back().x) / (e.back().y - e.front().y);
        EXPECT_NEAR(lean, leaning ? std::tan(20 * 3.14159265358979 / 180) : 0, 0.05);
    }
}

TEST(DefaultGlyphs, PlacementsStayInTheFrame) {
    for (int n = 1; n <= MaxSamplesPerSymbol; ++n) {
        SCOPED_TRACE(n);
        std::vector<Placement> ps = PlacementsFor(n, 0.9);
        EXPECT_EQ(ps.size(), static_cast<size_t>(n));
        for (const Placement& p : ps) {
            EXPECT_GE(p.top, 0);
            EXPECT_LE(p.top + p.height, FrameHeight - 1);
            EXPECT_GE(p.left, 0);
            EXPECT_LE(p.left + p.width, FrameWidth - 1);
        }
    }
}

}  // namespace
}  // namespace sets
