#include "alphabet/default_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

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

// Every shipped set: every way of every symbol present at every upright placement at least, every
// point inside the frame (so no point can read back as a separator or an end).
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
            size_t least = 0;
            for (const Way* way : WaysOf(a, s)) {
                const bool tap = way->strokes.size() == 1 && way->strokes[0].size() == 1;
                least += tap ? TapHeights().size() : UprightPlacements(a.fixedProportion).size();
            }
            EXPECT_GE(static_cast<size_t>(perSymbol[s]), least) << Utf8(s);
        }
    }
}

TEST(DefaultGlyphs, PlacesEveryWayAtEveryPlacementAndTapsOverTheHeight) {
    Alphabet a = ParseAlphabet(
        "set T\nsymbols abt\n"
        "a m .5 0 l .5 1\n"
        "b m .5 0 l .5 1 / m .5 .5\n"
        "b m 0 0 l 1 0\n"
        "t m .5 .5\n",
        "t.txt");
    std::vector<SymbolGlyph> glyphs = DefaultGlyphs(a);
    // A set without a slant has every proportion at every size.
    const int upright = static_cast<int>(UprightPlacements(false, true).size());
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
    EXPECT_EQ(perSymbol[u'a'], upright + static_cast<int>(SingleWayPlacements().size()))
        << "a single way is also placed low and large";
    EXPECT_EQ(perSymbol[u'b'], 2 * upright) << "each way at every placement";
    EXPECT_EQ(separators, upright) << "one glyph per placement of the two-stroke way";
    // A tap that delivers no sample reaches the matcher at height 0, which the matcher's reach of
    // 18 pixels must meet; the others must meet taps anywhere down to the foot of the frame.
    ASSERT_EQ(tapHeights.size(), TapHeights().size());
    for (int y = 0; y < FrameHeight; ++y) {
        bool reached = false;
        for (int t : tapHeights) reached |= std::abs(t - y) <= 18;
        EXPECT_TRUE(reached) << "a tap at height " << y;
    }
}

TEST(DefaultGlyphs, ASlantedSetAddsLeaningGlyphsPerWayButNoneForATap) {
    Alphabet a = ParseAlphabet(
        "set T\nsymbols ab\nslant 20\n"
        "a m .5 0 l .5 1\n"
        "b m .5 .5\n",
        "t.txt");
    std::vector<SymbolGlyph> glyphs = DefaultGlyphs(a);
    const size_t upright = UprightPlacements(false, true).size();  // a symbol of one way
    const size_t leaning = LeaningPlacements(20).size();
    ASSERT_GT(leaning, 0u);
    const size_t single = SingleWayPlacements().size();
    ASSERT_EQ(glyphs.size(), upright + leaning + single + TapHeights().size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<IntPoint>& e = glyphs[i].entries;
        EXPECT_EQ(glyphs[i].symbol, i < upright + leaning + single ? u'a' : u'b');
        if (glyphs[i].symbol == u'b') {
            EXPECT_EQ(e.size(), 1u);
            continue;
        }
        // The stem leans right by 20 degrees: its top stands tan(20) of its height right of its
        // foot; the upright glyphs stay vertical.
        const double lean =
            static_cast<double>(e.front().x - e.back().x) / (e.back().y - e.front().y);
        const bool leans = i >= upright && i < upright + leaning;
        EXPECT_NEAR(lean, leans ? std::tan(20 * 3.14159265358979 / 180) : 0, 0.05);
    }
}

TEST(DefaultGlyphs, AFixedProportionKeepsEveryWayAtItsOwnWidthToHeight) {
    const std::string source = "set T\nsymbols a\na m 0 .5 l 1 .5 / m .5 0 l .5 1\n";
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        Alphabet a = ParseAlphabet((fixed ? "proportion fixed\n" : "") + source, "t.txt");
        std::set<double> ratios;
        for (const SymbolGlyph& g : DefaultGlyphs(a)) {
            // The bar's length over the stem's: the way's own width to height.
            const auto bar = std::find(g.entries.begin(), g.entries.end(), GlyphSeparatorMark);
            ASSERT_NE(bar, g.entries.end());
            const double width = (bar - 1)->x - g.entries.front().x;
            const double height = g.entries.back().y - (bar + 1)->y;
            ratios.insert(std::round(width / height * 10) / 10);
        }
        if (fixed) {
            EXPECT_EQ(ratios, std::set<double>{0.9});
        } else {
            EXPECT_GE(ratios.size(), 2u) << "placed narrow and wide";
        }
    }
}

// In a leaning set a symbol of several ways has fewer upright proportions a way than a symbol
// written one way; every way of it still leans.
TEST(DefaultGlyphs, ASlantedSetPlacesASymbolOfSeveralWaysAtItsOwnProportions) {
    Alphabet a = ParseAlphabet(
        "set T\nsymbols ab\nslant 20\n"
        "a m .5 0 l .5 1\n"
        "b m 0 0 l 1 1\n"
        "b m 1 0 l 0 1\n",
        "t.txt");
    std::map<char16_t, size_t> perSymbol;
    for (const SymbolGlyph& g : DefaultGlyphs(a)) ++perSymbol[g.symbol];
    const size_t leaning = LeaningPlacements(20).size();
    ASSERT_LT(UprightPlacements().size(), UprightPlacements(false, true).size());
    EXPECT_EQ(perSymbol[u'b'], 2 * (UprightPlacements().size() + leaning));
    EXPECT_EQ(perSymbol[u'a'],
              UprightPlacements(false, true).size() + leaning + SingleWayPlacements().size());
}

TEST(DefaultGlyphs, PlacementsStayInTheFrameAndDiffer) {
    for (const bool every : {false, true}) {
        SCOPED_TRACE(every);
        std::vector<Placement> ps = UprightPlacements(false, every);
        const std::vector<Placement> leaning = LeaningPlacements(20);
        const std::vector<Placement> single = SingleWayPlacements();
        ps.insert(ps.end(), leaning.begin(), leaning.end());
        ps.insert(ps.end(), single.begin(), single.end());
        for (size_t i = 0; i < ps.size(); ++i) {
            SCOPED_TRACE(i);
            const Placement& p = ps[i];
            // A leaning box reaches half its height times the slant beyond its upright outline.
            const double lean = p.height * std::abs(p.slant) / 2;
            EXPECT_GE(p.top, 0);
            EXPECT_LE(p.top + p.height, FrameHeight - 1);
            EXPECT_GE(p.left - lean, 0);
            EXPECT_LE(p.left + p.width + lean, FrameWidth - 1);
            for (size_t j = 0; j < i; ++j) {
                const Placement& q = ps[j];
                EXPECT_FALSE(p.top == q.top && p.height == q.height && p.width == q.width &&
                             p.slant == q.slant)
                    << "placement " << j << " again";
            }
        }
    }
}

}  // namespace
}  // namespace sets
