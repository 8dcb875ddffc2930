#include <gtest/gtest.h>

#include "charset/host_files.h"
#include "charset/inkml.h"
#include "tool_fixture.h"

namespace {

using namespace charset_tool;

std::vector<GlyphEntry> FileEntries(const Glyph& g) {
    std::vector<GlyphEntry> out;
    for (const GlyphEntry* e = g.get(); !IsGlyphEnd(*e); ++e)
        out.push_back(IsGlyphSeparator(*e) ? *e : GlyphEntry{e->x - 10, e->y - 30});
    return out;
}

TEST_F(ToolTest, GlyphsToInkmlAndBackGivesTheSameFile) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    ASSERT_EQ(Run({"convert", glyphs, PathOf("g.inkml")}), 0) << Err();
    const std::string inkml = Read("g.inkml");
    EXPECT_NE(inkml.find("<ink xmlns=\"http://www.w3.org/2003/InkML\">"), std::string::npos);
    EXPECT_NE(inkml.find("<annotation type=\"truth\">Ж</annotation>"), std::string::npos);
    ASSERT_EQ(Run({"convert", PathOf("g.inkml"), PathOf("back.txt")}), 0) << Err();
    // The same as the glyphs writer makes of the original.
    GlyphSet original;
    original.ReadGlyphsFile(LayerPath(glyphs).c_str());
    original.WriteGlyphsFile(LayerPath(PathOf("rewritten.txt")).c_str());
    EXPECT_EQ(Read("back.txt"), Read("rewritten.txt"));
    EXPECT_NE(Read("back.txt").find("#Char Ж\n60,60;"), std::string::npos);
}

TEST(InkmlTest, ReadsTheFormsOtherToolsWrite) {
    const struct {
        const char* name;
        std::string xml;
        bool fit;
        bool lowercase;
        std::vector<std::pair<WCHAR, std::vector<GlyphEntry>>> drawings;
        size_t skipped;
    } cases[] = {
        {"traces by reference, label on the group",
         R"(<ink xmlns="http://www.w3.org/2003/InkML">
              <trace xml:id="t1">1 2, 3 4</trace><trace xml:id="t2">5 6</trace>
              <traceGroup><annotation type="truth">k</annotation>
                <traceView traceDataRef="#t1"/><traceView traceDataRef="t2"/></traceGroup>
            </ink>)",
         false,
         false,
         {{u'k', {{1, 2}, {3, 4}, GlyphSeparator, {5, 6}}}},
         0},
        {"nested groups inherit the symbol; extra channels and decimals",
         R"(<ink><traceGroup><annotation type="truth">б</annotation>
              <traceGroup><trace>1.4 2.6 100, 3 4 200</trace></traceGroup>
              <traceGroup><trace>7 8</trace></traceGroup></traceGroup></ink>)",
         false,
         false,
         {{u'б', {{1, 3}, {3, 4}}}, {u'б', {{7, 8}}}},
         0},
        {"difference and second-difference values",
         R"(<ink><traceGroup><annotation type="truth">d</annotation>
              <trace>10 10, '2 '1, 2 1, "1 "0</trace></traceGroup></ink>)",
         false,
         false,
         {{u'd', {{10, 10}, {12, 11}, {14, 12}, {17, 13}}}},
         0},
        {"groups without one-character labels are skipped",
         R"(<ink><traceGroup><trace>1 1</trace></traceGroup>
              <traceGroup><annotation type="truth">\alpha</annotation><trace>1 1</trace></traceGroup>
              <traceGroup><annotation>z</annotation><trace>2 2</trace></traceGroup></ink>)",
         false,
         false,
         {{u'z', {{2, 2}}}},
         2},
        {"fit scales into the frame keeping proportions",
         R"(<ink><traceGroup><annotation type="truth">f</annotation>
              <trace>1000 1000, 1000 2000, 1500 1500</trace></traceGroup></ink>)",
         true,
         false,
         {{u'f', {{31, 0}, {31, 79}, {70, 40}}}},
         0},
        {"lower case on request",
         R"(<ink><traceGroup><annotation type="truth">Ж</annotation><trace>1 1</trace></traceGroup>
              <traceGroup><annotation type="truth">Q</annotation><trace>2 2</trace></traceGroup>
              <traceGroup><annotation type="truth">7</annotation><trace>3 3</trace></traceGroup></ink>)",
         false,
         true,
         {{u'ж', {{1, 1}}}, {u'q', {{2, 2}}}, {u'7', {{3, 3}}}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphSet set;
        const InkmlImport result = ReadInkml(c.xml, c.fit, c.lowercase, set);
        EXPECT_EQ(result.skipped.size(), c.skipped);
        ASSERT_EQ(set.Glyphs.size(), c.drawings.size());
        EXPECT_EQ(result.drawings, c.drawings.size());
        auto g = set.Glyphs.begin();
        auto s = set.GlyphSymbols.begin();
        for (const auto& [symbol, entries] : c.drawings) {
            EXPECT_EQ(*s++, symbol);
            EXPECT_EQ(FileEntries(*g++), entries);
        }
    }
}

TEST(InkmlTest, RefusesWhatItCannotRead) {
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"not XML", "<ink><trace>1 2</ink"},
        {"not InkML", "<svg/>"},
        {"a word in a trace",
         "<ink><traceGroup><annotation>a</annotation><trace>1 x</trace></traceGroup></ink>"},
        {"a point on the end mark",
         "<ink><traceGroup><annotation>a</annotation><trace>-1 5</trace></traceGroup></ink>"},
        {"an entity from outside",
         "<!DOCTYPE ink [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><ink><traceGroup>"
         "<annotation>&e;</annotation><trace>1 2</trace></traceGroup></ink>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphSet set;
        bool refusedOrSkipped = false;
        try {
            const InkmlImport result = ReadInkml(c.xml, false, false, set);
            refusedOrSkipped = result.drawings == 0;
        } catch (const std::runtime_error&) {
            refusedOrSkipped = true;
        }
        EXPECT_TRUE(refusedOrSkipped);
        EXPECT_TRUE(set.Glyphs.empty());
    }
}

TEST_F(ToolTest, ConvertReportsBadInkmlWithStatusTwo) {
    const std::string bad = Write("bad.inkml", "<ink><trace>1 2</ink");
    EXPECT_EQ(Run({"convert", bad, PathOf("out.txt")}), 2);
    EXPECT_NE(Err().find("not a well-formed XML document"), std::string::npos) << Err();
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.txt")));
}

}  // namespace
