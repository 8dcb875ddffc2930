// Objects and DCs: selection, deletion, stock objects, sizes, and the leak counts.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/control/leaks.h>
#include <platform/control/surface.h>
#include <platform/gdi.h>

#include "canvas.h"

namespace {

using platform::control::LiveGdiObjects;
using platform::control::OpenDeviceContexts;
using platform::control::SelectionsLeftAtDelete;

TEST(Objects, SelectObjectReturnsThePreviousOfTheSameKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW request{};
    request.lfHeight = -14;
    struct Case {
        const char* kind;
        HGDIOBJ first, second;
    } cases[] = {
        {"pen", CreatePen(PS_SOLID, 1, RGB(1, 2, 3)), CreatePen(PS_SOLID, 3, 0)},
        {"brush", CreateSolidBrush(RGB(4, 5, 6)), CreateSolidBrush(0)},
        {"font", CreateFontIndirectW(&request), CreateFontIndirectW(&request)},
        {"bitmap", CreateCompatibleBitmap(dc, 2, 2), CreateCompatibleBitmap(dc, 3, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(c.first, nullptr);
        HGDIOBJ original = SelectObject(dc, c.first);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(SelectObject(dc, c.second), c.first);
        EXPECT_EQ(SelectObject(dc, original), c.second);
        EXPECT_TRUE(DeleteObject(c.first));
        EXPECT_TRUE(DeleteObject(c.second));
    }
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Objects, ASelectedObjectCannotBeDeletedUntilDeselected) {
    const int live = LiveGdiObjects();
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(LiveGdiObjects(), live + 1);
    // Still usable after the refused delete.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 1);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    gdi_test::Line(dc, 0, 0, 3, 0);
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    SelectObject(dc, old_bitmap);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(LiveGdiObjects(), live);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Objects, StaleHandlesFailInsteadOfReachingAnotherObject) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    ASSERT_TRUE(DeleteObject(brush));
    HBRUSH next = CreateSolidBrush(RGB(2, 2, 2));
    EXPECT_NE(next, brush);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_TRUE(DeleteObject(next));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
}

TEST(Objects, ABitmapLivesInOneMemoryDcAtATime) {
    HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
    HGDIOBJ old = SelectObject(first, bitmap);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    platform::gdi::Surface surface{2, 2, std::vector<uint32_t>(4, 0)};
    HDC window = platform::gdi::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 2, 2});
    EXPECT_EQ(SelectObject(window, bitmap), nullptr);
    SelectObject(first, old);
    HGDIOBJ old_second = SelectObject(second, bitmap);
    EXPECT_NE(old_second, nullptr);
    SelectObject(second, old_second);
    platform::gdi::ReleaseSurfaceDC(window);
    DeleteObject(bitmap);
    DeleteDC(first);
    DeleteDC(second);
}

TEST(Objects, StockObjectsSurviveDeleteObject) {
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                      WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        SCOPED_TRACE(index);
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr);
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetStockObject(index), stock);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, stock);
        EXPECT_NE(old, nullptr);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(Objects, StockBrushesAndPensHaveTheirColours) {
    struct Case {
        int brush;
        COLORREF colour;
    } cases[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                 {LTGRAY_BRUSH, RGB(192, 192, 192)},
                 {GRAY_BRUSH, RGB(128, 128, 128)},
                 {DKGRAY_BRUSH, RGB(64, 64, 64)},
                 {BLACK_BRUSH, RGB(0, 0, 0)}};
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 1, 1);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT pixel{0, 0, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brush);
        FillRect(dc, &pixel, (HBRUSH)GetStockObject(c.brush));
        EXPECT_EQ(GetPixel(dc, 0, 0), c.colour);
    }
    for (auto [pen, colour] :
         {std::pair{WHITE_PEN, RGB(255, 255, 255)}, {BLACK_PEN, RGB(0, 0, 0)}}) {
        SCOPED_TRACE(pen);
        SetPixel(dc, 0, 0, RGB(1, 2, 3));
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(pen));
        gdi_test::Line(dc, 0, 0, 1, 0);
        EXPECT_EQ(GetPixel(dc, 0, 0), colour);
        SelectObject(dc, old_pen);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(Objects, CompatibleBitmapsHaveTheirSize) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 240, 160);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 239, 159), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 240, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 160), CLR_INVALID);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    for (auto [width, height] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {100000, 100000}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        EXPECT_EQ(CreateCompatibleBitmap(nullptr, width, height), nullptr);
    }
}

TEST(Objects, LeakCountsFollowOpenAndClose) {
    const int dcs = OpenDeviceContexts(), objects = LiveGdiObjects();
    const int left = SelectionsLeftAtDelete();

    // A balanced scope leaves the counts as they were.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(OpenDeviceContexts(), dcs + 1);
    EXPECT_EQ(LiveGdiObjects(), objects + 1);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(OpenDeviceContexts(), dcs);
    EXPECT_EQ(LiveGdiObjects(), objects);
    EXPECT_EQ(SelectionsLeftAtDelete(), left);

    // Stock objects left selected are no fault; a created one is.
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    DeleteDC(dc);
    EXPECT_EQ(SelectionsLeftAtDelete(), left);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, 4, 4);
    SelectObject(dc, bitmap);
    DeleteDC(dc);
    EXPECT_EQ(SelectionsLeftAtDelete(), left + 1);
    // The DC is gone, so the bitmap is free to be deleted.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(LiveGdiObjects(), objects);

    platform::gdi::Surface surface{1, 1, {0}};
    HDC window = platform::gdi::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 1, 1});
    EXPECT_EQ(OpenDeviceContexts(), dcs + 1);
    EXPECT_FALSE(DeleteDC(window));  // window DCs go back through their own release
    platform::gdi::ReleaseSurfaceDC(window);
    EXPECT_EQ(OpenDeviceContexts(), dcs);
}

TEST(Objects, ReleasingAWindowDcFreesWhatWasSelected) {
    // A paint routine may delete its pen after EndPaint with the pen still selected at release.
    platform::gdi::Surface surface{1, 1, {0}};
    HDC window = platform::gdi::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 1, 1});
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(50, 50, 50));
    SelectObject(window, pen);
    EXPECT_FALSE(DeleteObject(pen));
    platform::gdi::ReleaseSurfaceDC(window);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Objects, TextAndBackgroundSettingsReturnThePreviousValues) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(7, 8, 9)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    DeleteDC(dc);
}

}  // namespace
