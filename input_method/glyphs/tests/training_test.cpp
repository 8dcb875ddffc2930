#include "glyphs/training.h"

#include <gtest/gtest.h>
#include <platform/control/leaks.h>

#include <string>
#include <vector>

#include "charset/file_check.h"
#include "device_fixture.h"
#include "glyph_test_util.h"
#include "glyphs/strokes_file_io.h"

namespace {

using charset_tool::CheckStrokesText;
using charset_tool::StrokesFileContent;

constexpr const char16_t* Strokes = u"\\Program Files\\Velopis\\trov_strokes_eng.txt";

// A glyph in memory coordinates along a line from (x0, y0) to (x1, y1), one point per pixel.
std::vector<GlyphEntry> Line(int x0, int y0, int x1, int y1) {
    std::vector<GlyphEntry> e;
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) e.push_back({x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n});
    return e;
}

std::vector<GlyphEntry> Ended(std::vector<GlyphEntry> e) {
    e.push_back(GlyphEnd);
    return e;
}

class TrainingTest : public DeviceTest {
  protected:
    StrokesFileContent Trained() {
        const StrokesFileContent c = CheckStrokesText(Get(Strokes));
        EXPECT_TRUE(c.problems.empty()) << c.problems.front().message;
        return c;
    }
};

TEST_F(TrainingTest, EmptySetWritesWhatTheEngineWritesForNoPrototypes) {
    GlyphSet set;
    EXPECT_EQ(Train(set, Strokes), 0);
    Trov_recognizer_impl* fresh = nullptr;
    ASSERT_EQ(trov_create(&fresh), TROV_OK);
    SaveStrokesToFile(fresh, u"\\empty.txt");
    trov_destroy(fresh);
    EXPECT_EQ(Get(Strokes), Get(u"\\empty.txt"));
    EXPECT_TRUE(Trained().prototypes.empty());
    EXPECT_EQ(platform::control::OpenFileCount(), 0);
}

TEST_F(TrainingTest, OnePrototypePerGlyphInListOrderInFileCoordinates) {
    const struct {
        const char* name;
        std::vector<std::pair<WCHAR, std::vector<GlyphEntry>>> glyphs;
        // Per prototype: symbol, first and last point of its one stroke.
        std::vector<std::tuple<WCHAR, GlyphEntry, GlyphEntry>> prototypes;
    } cases[] = {
        {"three glyphs, two of one symbol",
         {{u'b', Ended(Line(20, 40, 60, 40))},
          {u'a', Ended(Line(20, 40, 20, 90))},
          {u'b', Ended(Line(30, 50, 70, 90))}},
         {{u'b', {10, 10}, {50, 10}}, {u'a', {10, 10}, {10, 60}}, {u'b', {20, 20}, {60, 60}}}},
        {"a two-stroke glyph is one stroke through both",
         {{u'x',
           [] {
               auto e = Line(20, 40, 60, 80);
               e.push_back(GlyphSeparator);
               auto second = Line(60, 40, 20, 80);
               e.insert(e.end(), second.begin(), second.end());
               return Ended(e);
           }()}},
         {{u'x', {10, 10}, {10, 50}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphSet set;
        for (const auto& [symbol, entries] : c.glyphs) AddGlyph(set, symbol, entries);
        Train(set, Strokes);
        const StrokesFileContent content = Trained();
        ASSERT_EQ(content.prototypes.size(), c.prototypes.size());
        for (size_t i = 0; i < c.prototypes.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& [symbol, first, last] = c.prototypes[i];
            const auto& p = content.prototypes[i];
            EXPECT_EQ(p.symbol, symbol);
            ASSERT_EQ(p.strokes.size(), 1u);
            EXPECT_EQ(p.strokes[0].firstX, first.x);
            EXPECT_EQ(p.strokes[0].firstY, first.y);
            EXPECT_EQ(p.strokes[0].lastX, last.x);
            EXPECT_EQ(p.strokes[0].lastY, last.y);
        }
    }
}

TEST_F(TrainingTest, GlyphsReadFromAFileReachTheEngineWithTheFileNumbers) {
    std::string text = "#Char q\n";
    for (int i = 0; i <= 30; ++i)
        text += std::to_string(5 + i) + "," + std::to_string(7 + 2 * i) + ";";
    text += "-1,-1;\n";
    Put(u"\\g.txt", text);
    GlyphSet set;
    set.ReadGlyphsFile(u"\\g.txt");
    Train(set, Strokes);
    const auto content = Trained();
    ASSERT_EQ(content.prototypes.size(), 1u);
    ASSERT_EQ(content.prototypes[0].strokes.size(), 1u);
    const auto& s = content.prototypes[0].strokes[0];
    EXPECT_EQ(std::make_pair(s.firstX, s.firstY), std::make_pair(5, 7));
    EXPECT_EQ(std::make_pair(s.lastX, s.lastY), std::make_pair(35, 67));
}

TEST_F(TrainingTest, SymbolUnderEditIsLeftOutUntilTheEditEnds) {
    GlyphSet set;
    AddGlyph(set, u'a', Ended(Line(20, 40, 60, 40)));
    AddGlyph(set, u'b', Ended(Line(20, 40, 20, 90)));
    set.BeginEditSymbol(u'a');
    Train(set, Strokes);
    auto content = Trained();
    ASSERT_EQ(content.prototypes.size(), 1u);
    EXPECT_EQ(content.prototypes[0].symbol, u'b');
    set.EndEditSymbol();
    Train(set, Strokes);
    content = Trained();
    ASSERT_EQ(content.prototypes.size(), 2u);
    EXPECT_EQ(content.prototypes[1].symbol, u'a');  // edited symbols move to the end
}

TEST_F(TrainingTest, UnwritableStrokesFileIsLeftAlone) {
    GlyphSet set;
    AddGlyph(set, u'a', Ended(Line(20, 40, 60, 40)));
    EXPECT_EQ(Train(set, u"\\no such folder\\strokes.txt"), 0);
    EXPECT_FALSE(std::filesystem::exists(root_ / "no such folder"));
    EXPECT_EQ(platform::control::OpenFileCount(), 0);
}

}  // namespace
