// Block transfers: copies, inversions and the raster operations, between memory and window DCs.
#include <gtest/gtest.h>
#include <platform/control/surface.h>
#include <platform/gdi.h>

#include "canvas.h"

namespace {

using gdi_test::Canvas;

const std::vector<std::string> kPattern = {"r.b#", "#xr.", "bb..", ".#rg"};

TEST(Blit, SourceCopyPlacesTheBlockAndLeavesTheRest) {
    Canvas source(4, 4), dest(6, 6);
    source.Paint(kPattern);
    ASSERT_TRUE(BitBlt(dest.dc(), 1, 2, 3, 2, source.dc(), 1, 1, SRCCOPY));
    std::vector<std::string> expect = {"......", "......", ".xr...", ".b....", "......", "......"};
    EXPECT_EQ(dest.Picture(), expect);
}

TEST(Blit, DestinationInvertTwiceRestores) {
    Canvas canvas(4, 4);
    canvas.Paint(kPattern);
    // Inverting with a source DC given, as a key press does, ignores the source.
    Canvas unrelated(1, 1);
    ASSERT_TRUE(BitBlt(canvas.dc(), 1, 1, 2, 3, unrelated.dc(), 0, 0, DSTINVERT));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(205, 205, 205));  // 'x' inverted
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(0, 255, 255));    // red inverted
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 0, 0));      // outside: untouched
    ASSERT_TRUE(BitBlt(canvas.dc(), 1, 1, 2, 3, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(canvas.Picture(), kPattern);
}

TEST(Blit, RasterOperationsCombineSourceDestinationAndBrush) {
    const COLORREF s = RGB(0xF0, 0x0F, 0x55), d = RGB(0xCC, 0x3C, 0xA5), p = RGB(0x99, 0x66, 0x0F);
    auto bits = [](COLORREF c) { return c & 0xFFFFFF; };
    struct Case {
        const char* name;
        DWORD rop;
        DWORD expect;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, bits(s)},
        {"SRCAND", SRCAND, bits(s & d)},
        {"SRCPAINT", SRCPAINT, bits(s | d)},
        {"SRCINVERT", SRCINVERT, bits(s ^ d)},
        {"SRCERASE", SRCERASE, bits(s & ~d)},
        {"NOTSRCCOPY", NOTSRCCOPY, bits(~s)},
        {"NOTSRCERASE", NOTSRCERASE, bits(~(s | d))},
        {"MERGECOPY", MERGECOPY, bits(p & s)},
        {"MERGEPAINT", MERGEPAINT, bits(~s | d)},
        {"PATCOPY", PATCOPY, bits(p)},
        {"PATINVERT", PATINVERT, bits(p ^ d)},
        {"PATPAINT", PATPAINT, bits(p | ~s | d)},
        {"DSTINVERT", DSTINVERT, bits(~d)},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas source(1, 1), dest(1, 1);
        SetPixel(source.dc(), 0, 0, s);
        SetPixel(dest.dc(), 0, 0, d);
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ old = SelectObject(dest.dc(), brush);
        ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(GetPixel(dest.dc(), 0, 0), c.expect);
        SelectObject(dest.dc(), old);
        DeleteObject(brush);
    }
}

TEST(Blit, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
    Canvas canvas(4, 4);
    canvas.Paint(kPattern);
    ASSERT_TRUE(BitBlt(canvas.dc(), 1, 1, 3, 3, canvas.dc(), 0, 0, SRCCOPY));
    std::vector<std::string> expect = {"r.b#", "#r.b", "b#xr", ".bb."};
    EXPECT_EQ(canvas.Picture(), expect);
}

TEST(Blit, PixelsMissingFromTheSourceLeaveTheDestination) {
    Canvas source(2, 2), dest(4, 4);
    source.Paint({"rr", "rr"});
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 4, 4, source.dc(), -1, -1, SRCCOPY));
    std::vector<std::string> expect = {"....", ".rr.", ".rr.", "...."};
    EXPECT_EQ(dest.Picture(), expect);
}

TEST(Blit, SourceOperationWithoutASourceFails) {
    Canvas dest(2, 2);
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), RGB(255, 255, 255));
}

TEST(Blit, NullBrushPatternLeavesPixels) {
    Canvas canvas(2, 2);
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 2, 2, nullptr, 0, 0, PATCOPY));
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(255, 255, 255));
}

// The panel's way: one half of a two-view bitmap copied to a window's DC at the window's place
// on a shared surface, and the screen read back through a window DC.
TEST(Blit, MemoryToWindowAndBack) {
    Canvas views(4, 4);
    views.Paint({"rrrr", "rrrr", "bbbb", "b##b"});
    platform::gdi::Surface surface{6, 4, std::vector<uint32_t>(24, 0xFFFFFF)};
    HDC window = platform::gdi::CreateSurfaceDC(surface, POINT{2, 1}, RECT{2, 1, 6, 3});
    ASSERT_TRUE(BitBlt(window, 0, 0, 4, 2, views.dc(), 0, 2, SRCCOPY));
    const uint32_t w = 0xFFFFFF, b = 0x0000FF, k = 0;
    const std::vector<uint32_t> expect = {w, w, w, w, w, w, w, w, b, b, b, b,
                                          w, w, b, k, k, b, w, w, w, w, w, w};
    EXPECT_EQ(surface.pixels, expect);

    Canvas copy(4, 2);
    ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 4, 2, window, 0, 0, SRCCOPY));
    std::vector<std::string> back = {"bbbb", "b##b"};
    EXPECT_EQ(copy.Picture(), back);
    platform::gdi::ReleaseSurfaceDC(window);
}

}  // namespace
