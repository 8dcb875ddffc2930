// Text: where DrawTextW and ExtTextOutW put their ink, how text is measured, and the fonts.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/gdi.h>

#include <string>

#include "canvas.h"

namespace {

using gdi_test::Canvas;

// The bounding box of every pixel that is (or, for ink, is not) white; empty (right <= left)
// when there is none.
RECT Box(HDC dc, int width, int height, bool white) {
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((GetPixel(dc, x, y) == RGB(255, 255, 255)) != white) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

RECT InkBox(HDC dc, int width, int height) {
    return Box(dc, width, height, false);
}

// The opaque background a new DC draws text on is white: on black it shows the text's cell.
RECT WhiteBox(HDC dc, int width, int height) {
    return Box(dc, width, height, true);
}

void Blacken(HDC dc, int width, int height) {
    BitBlt(dc, 0, 0, width, height, nullptr, 0, 0, BLACKNESS);
}

int InkCount(HDC dc, int width, int height) {
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    }
    return n;
}

HFONT MakeFont(LONG height, LONG weight) {
    LOGFONTW request{};
    request.lfHeight = height;
    request.lfWeight = weight;
    return CreateFontIndirectW(&request);
}

TEST(Text, CentredSingleLineStaysInsideItsRectangle) {
    // The panel's labels in the language cell and a wider box, the way it draws them.
    struct Case {
        std::u16string text;
        RECT rect;
    } cases[] = {
        {u"La", {4, 3, 22, 23}},    {u"Ru", {4, 3, 22, 23}},    {u"абв", {10, 10, 60, 30}},
        {u"АБВ", {10, 10, 60, 30}}, {u"Abc", {10, 10, 60, 30}}, {u"ABC", {10, 10, 60, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        Canvas canvas(70, 40);
        SetBkMode(canvas.dc(), TRANSPARENT);
        RECT rect = c.rect;
        int height = DrawTextW(canvas.dc(), c.text.c_str(), -1, &rect,
                               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EXPECT_GT(height, 0);
        RECT ink = InkBox(canvas.dc(), 70, 40);
        ASSERT_LT(ink.left, ink.right) << "no ink";
        EXPECT_GE(ink.left, c.rect.left);
        EXPECT_LE(ink.right, c.rect.right);
        EXPECT_GE(ink.top, c.rect.top);
        EXPECT_LE(ink.bottom, c.rect.bottom);
        // Centred: the margins left and right of the ink differ by the glyphs' side bearings
        // only, a pixel or two.
        int left_margin = ink.left - c.rect.left, right_margin = c.rect.right - ink.right;
        EXPECT_LE(std::abs(left_margin - right_margin), 3);
        int top_margin = ink.top - c.rect.top, bottom_margin = c.rect.bottom - ink.bottom;
        EXPECT_LE(std::abs(top_margin - bottom_margin), 5);
    }
}

TEST(Text, AlignmentFlagsPlaceTheTextCell) {
    Canvas canvas(60, 30);
    HDC dc = canvas.dc();
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Ok", 2, &size));
    struct Case {
        const char* name;
        UINT format;
        RECT expect_cell;  // where the opaque background of the text must lie
    } cases[] = {
        {"left top", DT_LEFT | DT_TOP | DT_SINGLELINE, {5, 4, 5 + size.cx, 4 + size.cy}},
        // Vertical centring needs a single line; otherwise the text starts at the top.
        {"centre without single line",
         DT_CENTER | DT_VCENTER,
         {5 + (50 - size.cx) / 2, 4, 5 + (50 - size.cx) / 2 + size.cx, 4 + size.cy}},
        {"right bottom",
         DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
         {55 - size.cx, 26 - size.cy, 55, 26}},
        {"centre",
         DT_CENTER | DT_VCENTER | DT_SINGLELINE,
         {5 + (50 - size.cx) / 2, 4 + (22 - size.cy) / 2, 5 + (50 - size.cx) / 2 + size.cx,
          4 + (22 - size.cy) / 2 + size.cy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blacken(dc, 60, 30);
        RECT rect{5, 4, 55, 26};
        DrawTextW(dc, u"Ok", -1, &rect, c.format);
        const RECT cell = WhiteBox(dc, 60, 30);
        EXPECT_EQ(cell.left, c.expect_cell.left);
        EXPECT_EQ(cell.top, c.expect_cell.top);
        EXPECT_EQ(cell.right, c.expect_cell.right);
        EXPECT_EQ(cell.bottom, c.expect_cell.bottom);
        EXPECT_EQ(GetPixel(dc, c.expect_cell.left, c.expect_cell.top), RGB(255, 255, 255));
    }
}

TEST(Text, WithoutNoClipTheRectangleCutsTheText) {
    for (UINT noclip : {0u, static_cast<UINT>(DT_NOCLIP)}) {
        SCOPED_TRACE(noclip ? "DT_NOCLIP" : "clipped");
        Canvas canvas(80, 30);
        SetBkMode(canvas.dc(), TRANSPARENT);
        RECT rect{10, 5, 25, 25};
        DrawTextW(canvas.dc(), u"Широкий текст", -1, &rect, DT_LEFT | DT_SINGLELINE | noclip);
        RECT ink = InkBox(canvas.dc(), 80, 30);
        if (noclip) {
            EXPECT_GT(ink.right, rect.right);
        } else {
            EXPECT_LE(ink.right, rect.right);
            EXPECT_GE(ink.left, rect.left);
        }
    }
}

TEST(Text, MeasuringAgreesWithDrawing) {
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    for (std::u16string text : {u"La", u"абвгд", u"W.", u"Символ:"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        SIZE whole{}, sum{0, 0};
        ASSERT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &whole));
        for (char16_t ch : text) {
            SIZE one{};
            GetTextExtentPoint32W(dc, &ch, 1, &one);
            sum.cx += one.cx;
        }
        EXPECT_EQ(whole.cx, sum.cx);
        EXPECT_EQ(whole.cy, tm.tmHeight);
        RECT calc{3, 4, 3, 4};
        int height = DrawTextW(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(height, tm.tmHeight);
        EXPECT_EQ(calc.right - calc.left, whole.cx);
        EXPECT_EQ(calc.bottom - calc.top, whole.cy);
        EXPECT_EQ(GetPixel(dc, 3, 4), RGB(255, 255, 255));  // measuring draws nothing
    }
    SIZE empty{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"", 0, &empty));
    EXPECT_EQ(empty.cx, 0);
}

TEST(Text, LinesBreakAtNewlinesAndAtWordsWhenAsked) {
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SIZE word{};
    GetTextExtentPoint32W(dc, u"слово", 5, &word);
    struct Case {
        const char* name;
        std::u16string text;
        UINT format;
        int lines;
    } cases[] = {
        {"two paragraphs", u"one\ntwo", 0, 2},
        {"CR LF is one break", u"one\r\ntwo\r\nthree", 0, 3},
        {"single line ignores breaks", u"one\ntwo", DT_SINGLELINE, 1},
        {"words broken to the width", u"слово слово слово", DT_WORDBREAK, 3},
        {"without word break one line", u"слово слово слово", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT rect{0, 0, word.cx + 2, 0};
        int height = DrawTextW(dc, c.text.c_str(), -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * tm.tmHeight);
    }
}

TEST(Text, PrefixMarksAreRemovedUnlessNoPrefix) {
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    auto width = [&](const char16_t* text, UINT format) {
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, text, -1, &r, format | DT_SINGLELINE | DT_CALCRECT);
        return r.right;
    };
    SIZE plain{};
    GetTextExtentPoint32W(dc, u"Ok", 2, &plain);
    EXPECT_EQ(width(u"&Ok", 0), plain.cx);
    EXPECT_GT(width(u"&Ok", DT_NOPREFIX), plain.cx);
    SIZE amp{};
    GetTextExtentPoint32W(dc, u"&", 1, &amp);
    EXPECT_EQ(width(u"&&", 0), amp.cx);
    EXPECT_EQ(width(u"&&", DT_NOPREFIX), 2 * amp.cx);
}

TEST(Text, OpaqueModeFillsTheCellAndTransparentDoesNot) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        Canvas canvas(40, 20);
        HDC dc = canvas.dc();
        Blacken(dc, 40, 20);
        SetBkMode(dc, mode);
        SetTextColor(dc, RGB(255, 0, 0));
        ASSERT_TRUE(ExtTextOutW(dc, 2, 1, 0, nullptr, u"Ab", 2, nullptr));
        SIZE size{};
        GetTextExtentPoint32W(dc, u"Ab", 2, &size);
        int white = 0, red = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                COLORREF c = GetPixel(dc, x, y);
                bool in_cell = x >= 2 && x < 2 + size.cx && y >= 1 && y < 1 + size.cy;
                white += c == RGB(255, 255, 255);
                red += c == RGB(255, 0, 0);
                if (!in_cell) {
                    EXPECT_EQ(c, RGB(0, 0, 0));
                } else {
                    // Aliased: ink or background, nothing between.
                    EXPECT_TRUE(c == RGB(255, 0, 0) ||
                                c == (mode == OPAQUE ? RGB(255, 255, 255) : RGB(0, 0, 0)));
                }
            }
        }
        EXPECT_GT(red, 0);
        if (mode == OPAQUE)
            EXPECT_EQ(white + red, size.cx * size.cy);
        else
            EXPECT_EQ(white, 0);
    }
}

TEST(Text, ExtTextOutClipsAndFillsItsRectangle) {
    Canvas canvas(40, 20);
    HDC dc = canvas.dc();
    Blacken(dc, 40, 20);
    RECT r{3, 2, 12, 15};
    ASSERT_TRUE(ExtTextOutW(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWW", 4, nullptr));
    RECT ink = WhiteBox(dc, 40, 20);
    EXPECT_EQ(ink.left, r.left);
    EXPECT_EQ(ink.top, r.top);
    EXPECT_EQ(ink.right, r.right);
    EXPECT_EQ(ink.bottom, r.bottom);
    // Per-character advances replace the font's.
    BitBlt(dc, 0, 0, 40, 20, nullptr, 0, 0, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    const INT advances[] = {15, 15};
    ExtTextOutW(dc, 0, 0, 0, nullptr, u"ll", 2, advances);
    RECT spaced = InkBox(dc, 40, 20);
    EXPECT_GE(spaced.right - spaced.left, 15);
}

TEST(Text, CyrillicAndLatinHaveTheirOwnGlyphs) {
    // A letter missing from the font would be drawn as the font's missing-glyph box; each of
    // these must differ from it and from each other.
    auto picture = [](char16_t ch) {
        Canvas canvas(16, 16);
        ExtTextOutW(canvas.dc(), 1, 1, 0, nullptr, &ch, 1, nullptr);
        return canvas.Picture();
    };
    const auto missing = picture(u'\uE000');
    const char16_t letters[] = {u'a', u'б', u'в', u'Ж', u'Я', u'L', u'R', u'ы'};
    for (char16_t ch : letters) {
        SCOPED_TRACE(static_cast<int>(ch));
        EXPECT_NE(picture(ch), missing);
    }
    EXPECT_NE(picture(u'б'), picture(u'в'));
}

TEST(Text, FontsFollowTheirRequest) {
    Canvas canvas(120, 40);
    HDC dc = canvas.dc();
    auto measure = [&](HFONT font, TEXTMETRICW* tm, int* ink) {
        HGDIOBJ old = SelectObject(dc, font);
        ASSERT_NE(old, nullptr);
        GetTextMetricsW(dc, tm);
        BitBlt(dc, 0, 0, 120, 40, nullptr, 0, 0, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        ExtTextOutW(dc, 0, 0, 0, nullptr, u"Символ Ab", 9, nullptr);
        *ink = InkCount(dc, 120, 40);
        SelectObject(dc, old);
    };
    TEXTMETRICW system{}, regular{}, bold{}, big{}, cell{};
    int system_ink = 0, regular_ink = 0, bold_ink = 0, big_ink = 0, cell_ink = 0;
    measure((HFONT)GetStockObject(SYSTEM_FONT), &system, &system_ink);
    HFONT fonts[] = {MakeFont(0, FW_NORMAL), MakeFont(-11, FW_BOLD), MakeFont(-20, FW_NORMAL),
                     MakeFont(25, FW_NORMAL)};
    measure(fonts[0], &regular, &regular_ink);
    measure(fonts[1], &bold, &bold_ink);
    measure(fonts[2], &big, &big_ink);
    measure(fonts[3], &cell, &cell_ink);
    // Height 0 is the system font.
    EXPECT_EQ(regular.tmHeight, system.tmHeight);
    EXPECT_EQ(regular_ink, system_ink);
    // Bold: the same size, heavier.
    EXPECT_EQ(bold.tmWeight, FW_BOLD);
    EXPECT_GT(bold_ink, regular_ink);
    EXPECT_LE(std::abs(bold.tmHeight - regular.tmHeight), 1);
    // A 20-pixel em, and a positive height as the whole cell.
    EXPECT_EQ(big.tmHeight - big.tmInternalLeading, 20);
    EXPECT_GT(big_ink, regular_ink);
    EXPECT_LE(std::abs(cell.tmHeight - 25), 1);
    for (HFONT font : fonts) EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
