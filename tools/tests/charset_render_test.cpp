#include <gtest/gtest.h>

#include <optional>

#include "charset/contact_sheet.h"
#include "tool_fixture.h"

namespace {

using namespace charset_tool;

uint32_t Pixel(const platform::gdi::Surface& s, int x, int y) {
    return s.pixels[y * s.width + x];
}

// The whole sheet, put together from its bands; every band is one row of cells.
platform::gdi::Surface Sheet(const GlyphSet& set, int columns) {
    platform::gdi::Surface sheet;
    EXPECT_TRUE(RenderContactSheet(set, columns, [&](const platform::gdi::Surface& band) {
        EXPECT_EQ(band.height, SheetCellHeight);
        sheet.width = band.width;
        sheet.height += band.height;
        sheet.pixels.insert(sheet.pixels.end(), band.pixels.begin(), band.pixels.end());
        return true;
    }));
    return sheet;
}

constexpr uint32_t Rgb(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

void FillLines(GlyphSet& set, int drawings) {
    for (int i = 0; i < drawings; ++i) {
        // File coordinates (20, 40) to (60, 40), then a second pen stroke (30, 10) to (30, 30).
        Glyph g = AllocateGlyph(6);
        const GlyphEntry entries[] = {{30, 70}, {70, 70}, GlyphSeparator,
                                      {40, 40}, {40, 60}, GlyphEnd};
        std::copy(std::begin(entries), std::end(entries), g.get());
        set.Glyphs.push_back(std::move(g));
        const auto symbol = static_cast<char16_t>(u'a' + i);
        set.GlyphSymbols.push_back(symbol);
        set.Symbols.insert(symbol);
    }
}

TEST(ContactSheetTest, OneCellPerDrawingWithInkStartAndFrame) {
    const struct {
        int drawings, columns, width, height;
    } cases[] = {{0, 4, SheetCellWidth, SheetCellHeight},
                 {3, 4, 3 * SheetCellWidth, SheetCellHeight},
                 {5, 2, 2 * SheetCellWidth, 3 * SheetCellHeight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawings);
        GlyphSet set;
        FillLines(set, c.drawings);
        const auto sheet = Sheet(set, c.columns);
        ASSERT_EQ(sheet.width, c.width);
        ASSERT_EQ(sheet.height, c.height);
        for (int i = 0; i < c.drawings; ++i) {
            SCOPED_TRACE(i);
            const int left = (i % c.columns) * SheetCellWidth + SheetFrameLeft;
            const int top = (i / c.columns) * SheetCellHeight + SheetFrameTop;
            EXPECT_EQ(Pixel(sheet, left + 40, top + 40), Rgb(SheetInkColour));  // on the first line
            EXPECT_EQ(Pixel(sheet, left + 60, top + 40), Rgb(SheetInkColour));  // its last point
            EXPECT_EQ(Pixel(sheet, left + 30, top + 20), Rgb(SheetInkColour));  // the second stroke
            EXPECT_EQ(Pixel(sheet, left + 20, top + 40), Rgb(SheetStartColour));
            EXPECT_EQ(Pixel(sheet, left + 45, top + 25), 0xFFFFFFu);  // between the strokes
            EXPECT_EQ(Pixel(sheet, left + 45, top - 1), Rgb(SheetFrameColour));
        }
    }
}

TEST(ContactSheetTest, LargeInkIsFittedIntoTheFrame) {
    GlyphSet set;
    Glyph g = AllocateGlyph(3);
    g[0] = {10 - 500, 30 + 0};
    g[1] = {10 + 1500, 30 + 500};
    g[2] = GlyphEnd;
    set.Glyphs.push_back(std::move(g));
    set.GlyphSymbols.push_back(u'z');
    const auto sheet = Sheet(set, 1);
    // 2000 by 500 file pixels scale by 101 / 2000 into the 102 by 80 frame.
    EXPECT_EQ(Pixel(sheet, SheetFrameLeft, SheetFrameTop), Rgb(SheetStartColour));
    EXPECT_EQ(Pixel(sheet, SheetFrameLeft + 101, SheetFrameTop + 25), Rgb(SheetInkColour));
    EXPECT_EQ(Pixel(sheet, SheetFrameLeft + 101, SheetFrameTop + 79), 0xFFFFFFu);
}

TEST(ContactSheetTest, TheSheetSizeNeverOverflows) {
    const struct {
        size_t drawings;
        int columns;
        std::optional<SheetSize> size;
    } cases[] = {
        {0, 10, SheetSize{SheetCellWidth, SheetCellHeight}},
        {200000, 1, SheetSize{SheetCellWidth, 200000 * SheetCellHeight}},
        {200000, 1000, SheetSize{1000 * SheetCellWidth, 200 * SheetCellHeight}},
        {size_t(30'000'000), 1, std::nullopt},  // 3 * 10^9 rows: more than a PNG holds
        {size_t(1) << 40, 1000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawings);
        const auto size = ContactSheetSize(c.drawings, c.columns);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->width);
            EXPECT_EQ(size->height, c.size->height);
        }
    }
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

TEST_F(ToolTest, RenderWritesAPngOfTheSheet) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    ASSERT_EQ(Run({"render", glyphs, "-o", PathOf("sheet.png"), "--columns", "3"}), 0) << Err();
    const std::string png = Read("sheet.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), 3u * SheetCellWidth);
    EXPECT_EQ(BigEndian32(png, 20), 2u * SheetCellHeight);
}

}  // namespace
