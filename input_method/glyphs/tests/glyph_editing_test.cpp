#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <platform/window.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "glyph_test_util.h"
#include "glyphs/glyph_set.h"

namespace {

// The editors' point buffer with its end pointer.
struct PointBuffer {
    GlyphEntry entries[GlyphCapacity];
    GlyphEntry* start = entries;
    GlyphEntry* end = nullptr;
    std::vector<GlyphEntry> Shown() const {  // the drawing up to the end pointer
        return std::vector<GlyphEntry>(start, end);
    }
    void Load(const std::vector<GlyphEntry>& drawing) {
        for (size_t i = 0; i < drawing.size(); ++i) entries[i] = drawing[i];
    }
};

// Three glyphs of 'k', told apart by their first point; one of 'm' between them.
void FillK(GlyphSet& set) {
    AddGlyph(set, u'k', {{1, 1}, GlyphEnd});
    AddGlyph(set, u'm', {{9, 9}, GlyphEnd});
    AddGlyph(set, u'k', {{2, 2}, GlyphEnd});
    AddGlyph(set, u'k', {{3, 3}, GlyphEnd});
}

// The same set with 'k' being edited.
void EditK(GlyphSet& set) {
    FillK(set);
    set.BeginEditSymbol(u'k');
}

// Three glyphs of 'k' with one of 'm' between them.
class GlyphsOfK : public ::testing::Test {
  protected:
    void SetUp() override { FillK(set); }
    GlyphSet set;
};

TEST(GlyphEditingTest, BrowsingWrapsAroundBothWays) {
    enum Step { First, Next, Previous };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int32_t index;
        int32_t shownX;
    } cases[] = {
        {"first", {First}, 1, 1},
        {"next", {First, Next}, 2, 2},
        {"next from the third shows the first", {First, Next, Next, Next}, 1, 1},
        {"previous from the first shows the third", {First, Previous}, 3, 3},
        {"previous twice", {First, Previous, Previous}, 2, 2},
        {"back and forth", {First, Next, Previous}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphSet set;
        EditK(set);
        PointBuffer b;
        for (Step s : c.steps) {
            if (s == First) set.FirstGlyph(&b.start, &b.end, GlyphCapacity);
            if (s == Next) set.NextGlyph(&b.start, &b.end, GlyphCapacity);
            if (s == Previous) set.PreviousGlyph(&b.start, &b.end, GlyphCapacity);
        }
        int32_t index = 0;
        DWORD count = 0;
        WCHAR symbol = 0;
        EXPECT_EQ(set.GetEditState(&index, &count, &symbol), 3u);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(count, 3u);
        EXPECT_EQ(symbol, u'k');
        EXPECT_EQ(b.Shown(), (std::vector<GlyphEntry>{{c.shownX, c.shownX}}));
        EXPECT_EQ(*b.end, GlyphEnd);
        set.EndEditSymbol();
    }
}

TEST_F(GlyphsOfK, EditingMovesTheSymbolOutAndBackToTheEnd) {
    set.BeginEditSymbol(u'k');
    EXPECT_EQ(SymbolsOfGlyphs(set), (std::vector<WCHAR>{u'm'}));
    EXPECT_EQ(set.Symbols.count(u'k'), 0u);
    ASSERT_EQ(set.EditList.size(), 3u);
    const GlyphEntry* firstBlock = set.EditList.front().get();
    EXPECT_EQ(firstBlock->x, 1);  // relative order kept

    set.EndEditSymbol();
    EXPECT_TRUE(set.EditList.empty());
    EXPECT_EQ(SymbolsOfGlyphs(set), (std::vector<WCHAR>{u'm', u'k', u'k', u'k'}));
    EXPECT_EQ(set.Symbols, (std::set<WCHAR>{u'k', u'm'}));
    // The blocks were moved, not copied.
    EXPECT_EQ(std::next(set.Glyphs.begin())->get(), firstBlock);
}

TEST_F(GlyphsOfK, SymbolWithoutGlyphsShowsNothing) {
    set.AddSymbol(u'n');
    set.BeginEditSymbol(u'n');
    PointBuffer b;
    b.end = b.entries + 17;
    const struct {
        const char* name;
        void (GlyphSet::*browse)(GlyphEntry**, GlyphEntry**, int);
    } ops[] = {{"first", &GlyphSet::FirstGlyph},
               {"next", &GlyphSet::NextGlyph},
               {"previous", &GlyphSet::PreviousGlyph}};
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        b.end = b.entries + 17;
        (set.*op.browse)(&b.start, &b.end, GlyphCapacity);
        EXPECT_EQ(b.end, b.start);
    }
    int32_t index = -5;
    DWORD count = 9;
    WCHAR symbol = 0;
    EXPECT_EQ(set.GetEditState(&index, &count, &symbol), 0u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(symbol, u'n');
}

TEST(GlyphEditingTest, AppendIntoEmptyListBecomesCurrentAndMovesPoints) {
    GlyphSet set;
    set.AddSymbol(u'n');
    set.BeginEditSymbol(u'n');
    PointBuffer b;
    set.FirstGlyph(&b.start, &b.end, GlyphCapacity);
    b.Load({{100, 80}, GlyphSeparator, {110, 90}, GlyphEnd, {7, 7}});
    set.AppendGlyph(&b.start, GlyphCapacity, POINT{-59, -30});
    ASSERT_EQ(set.EditList.size(), 1u);
    EXPECT_EQ(Entries(set.EditList.front()),
              (std::vector<GlyphEntry>{{41, 50}, GlyphSeparator, {51, 60}, GlyphEnd}));
    EXPECT_EQ(set.EditIndex, 0);  // not changed by appending

    PointBuffer view;
    set.CopyCurrentGlyph(&view.start, &view.end, GlyphCapacity);
    EXPECT_EQ(view.Shown(), (std::vector<GlyphEntry>{{41, 50}, GlyphSeparator, {51, 60}}));
    set.FirstGlyph(&view.start, &view.end, GlyphCapacity);
    EXPECT_EQ(set.EditIndex, 1);

    // A second append does not move the cursor.
    b.Load({{70, 70}, GlyphEnd});
    set.AppendGlyph(&b.start, GlyphCapacity, POINT{0, 0});
    set.CopyCurrentGlyph(&view.start, &view.end, GlyphCapacity);
    EXPECT_EQ(view.Shown().front(), (GlyphEntry{41, 50}));
    set.EndEditSymbol();
    EXPECT_EQ(SymbolsOfGlyphs(set), (std::vector<WCHAR>{u'n', u'n'}));
}

TEST_F(GlyphsOfK, DeletingTheLastGlyphLeavesTheCursorPastTheEnd) {
    set.BeginEditSymbol(u'k');
    PointBuffer b;
    set.FirstGlyph(&b.start, &b.end, GlyphCapacity);
    set.PreviousGlyph(&b.start, &b.end, GlyphCapacity);  // the third
    set.DeleteCurrentGlyph();
    EXPECT_TRUE(set.EditCursor == set.EditList.end());
    ASSERT_EQ(set.EditList.size(), 2u);
    set.FirstGlyph(&b.start, &b.end, GlyphCapacity);
    EXPECT_EQ(b.Shown(), (std::vector<GlyphEntry>{{1, 1}}));
    EXPECT_EQ(set.EditIndex, 1);

    set.DeleteCurrentGlyph();  // the first: the second becomes current
    set.CopyCurrentGlyph(&b.start, &b.end, GlyphCapacity);
    EXPECT_EQ(b.Shown(), (std::vector<GlyphEntry>{{2, 2}}));
    set.DeleteCurrentGlyph();
    set.DeleteCurrentGlyph();  // empty list: nothing
    EXPECT_TRUE(set.EditList.empty());
    set.EndEditSymbol();
    EXPECT_EQ(set.Symbols.count(u'k'), 1u);
    EXPECT_EQ(SymbolsOfGlyphs(set), (std::vector<WCHAR>{u'm'}));
}

TEST(GlyphEditingTest, AYOfMinusOneEndsTheViewButNotAnAppendedGlyph) {
    GlyphSet set;
    set.AddSymbol(u'y');
    set.BeginEditSymbol(u'y');
    PointBuffer b;
    b.Load({{20, 20}, {25, -1}, {30, 30}, GlyphEnd});
    set.AppendGlyph(&b.start, GlyphCapacity, POINT{0, 0});
    EXPECT_EQ(Entries(set.EditList.front()),
              (std::vector<GlyphEntry>{{20, 20}, {25, -1}, {30, 30}, GlyphEnd}));
    PointBuffer view;
    set.FirstGlyph(&view.start, &view.end, GlyphCapacity);
    EXPECT_EQ(view.Shown(), (std::vector<GlyphEntry>{{20, 20}}));
    EXPECT_EQ(*view.end, (GlyphEntry{25, -1}));  // the stopping entry is copied too
}

TEST(GlyphEditingTest, ReplaceStoresTheDrawingUpToItsEnd) {
    const struct {
        const char* name;
        std::vector<GlyphEntry> drawing;
        std::vector<GlyphEntry> stored;
    } cases[] = {
        {"moved points, separator kept",
         {{100, 100}, GlyphSeparator, {120, 110}, GlyphEnd},
         {{41, 70}, GlyphSeparator, {61, 80}, GlyphEnd}},
        {"longer than the old glyph",
         {{60, 31}, {61, 32}, {62, 33}, {63, 34}, {64, 35}, GlyphEnd},
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, GlyphEnd}},
        // The view ends at a y of -1; the stored glyph must end there for every reader too.
        {"a point with y -1 ends the glyph",
         {{60, 31}, {70, -1}, {80, 80}, GlyphEnd},
         {{1, 1}, GlyphEnd}},
        {"an end with another y is kept as it is", {{60, 31}, {-1, 4}}, {{1, 1}, {-1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphSet set;
        EditK(set);
        PointBuffer b;
        set.FirstGlyph(&b.start, &b.end, GlyphCapacity);
        set.NextGlyph(&b.start, &b.end, GlyphCapacity);
        b.Load(c.drawing);
        set.ReplaceCurrentGlyph(&b.start, &b.end, GlyphCapacity, POINT{-59, -30});
        auto second = std::next(set.EditList.begin());
        EXPECT_EQ(Entries(*second), c.stored);
        EXPECT_EQ(Entries(set.EditList.front()), (std::vector<GlyphEntry>{{1, 1}, GlyphEnd}));
        set.EndEditSymbol();
    }
}

TEST_F(GlyphsOfK, DeleteSymbolDropsItsGlyphsAndAddSymbolOnlyNewOnes) {
    set.DeleteSymbol(u'k');
    EXPECT_EQ(SymbolsOfGlyphs(set), (std::vector<WCHAR>{u'm'}));
    EXPECT_EQ(set.Glyphs.size(), 1u);
    EXPECT_EQ(set.Symbols, (std::set<WCHAR>{u'm'}));
    EXPECT_EQ(set.EditSymbol, u'k');

    const struct {
        WCHAR symbol;
        bool added;
    } cases[] = {{u'm', false}, {u'k', true}, {u'k', false}, {u'Б', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.symbol));
        EXPECT_EQ(set.AddSymbol(c.symbol), c.added);
    }
    EXPECT_EQ(set.Symbols, (std::set<WCHAR>{u'k', u'm', u'Б'}));
    EXPECT_EQ(set.Glyphs.size(), 1u);  // adding makes no glyph
}

TEST(GlyphEditingTest, CopyOutNeverWritesPastASmallBuffer) {
    GlyphSet set;
    AddGlyph(set, u'k', {{1, 1}, {2, 2}, {3, 3}, {4, 4}, GlyphEnd});
    set.BeginEditSymbol(u'k');
    GlyphEntry small[3] = {};
    GlyphEntry* start = small;
    GlyphEntry* end = nullptr;
    set.FirstGlyph(&start, &end, 3);
    EXPECT_EQ(end, small + 2);
    EXPECT_EQ(small[0], (GlyphEntry{1, 1}));
    EXPECT_EQ(small[2], GlyphEnd);
    set.EndEditSymbol();
}

}  // namespace

namespace {

// A combo box stand-in: a window that records the messages it is sent.
struct SentMessage {
    UINT message;
    WPARAM wParam;
    std::u16string text;  // the string of CB_ADDSTRING
};
std::vector<SentMessage> comboMessages;

LRESULT CALLBACK RecordingCombo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CB_ADDSTRING || message == CB_SETCURSEL) {
        SentMessage m{message, wParam, {}};
        if (message == CB_ADDSTRING) m.text = reinterpret_cast<LPCWSTR>(lParam);
        comboMessages.push_back(m);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class SymbolListTest : public DeviceTest {};

TEST_F(SymbolListTest, FillSymbolListSendsTheSymbolsInCodeOrder) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingCombo;
    wc.lpszClassName = u"RecordingCombo";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND combo = CreateWindowExW(0, u"RecordingCombo", u"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(combo, nullptr);

    const struct {
        const char* name;
        std::u16string symbols;
        std::vector<std::u16string> sent;
    } cases[] = {{"Б, A and 7", u"БA7", {u"7", u"A", u"Б"}},
                 {"no symbols", u"", {}},
                 {"a symbol without glyphs", u"z", {u"z"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphSet set;
        for (char16_t s : c.symbols) {
            if (s == u'z')
                set.AddSymbol(s);
            else
                AddGlyph(set, s, {{1, 1}, GlyphEnd});
        }
        comboMessages.clear();
        set.FillSymbolList(combo);
        ASSERT_EQ(comboMessages.size(), c.sent.size() + 1);
        for (size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(comboMessages[i].message, static_cast<UINT>(CB_ADDSTRING));
            EXPECT_EQ(comboMessages[i].text, c.sent[i]);
        }
        EXPECT_EQ(comboMessages.back().message, static_cast<UINT>(CB_SETCURSEL));
        EXPECT_EQ(comboMessages.back().wParam, 0u);
    }
    DestroyWindow(combo);
}

}  // namespace
