// A fresh device: no DC, object or image list survives ResetDevice but the stock objects.
#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <platform/control/leaks.h>
#include <platform/gdi.h>
#include <platform/imagelist.h>

#include <filesystem>

namespace {

TEST(Reset, ForgetsEverythingButTheStockObjects) {
    const auto root = std::filesystem::temp_directory_path() / "velopis_gdi_reset_test";
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    SelectObject(dc, bitmap);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 1);
    DeleteDC(CreateCompatibleDC(nullptr));
    HDC left_selected = CreateCompatibleDC(nullptr);
    SelectObject(left_selected, CreateSolidBrush(0));
    DeleteDC(left_selected);
    ASSERT_GT(platform::control::SelectionsLeftAtDelete(), 0);
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);

    platform::control::ResetDevice(root);

    EXPECT_EQ(platform::control::OpenDeviceContexts(), 0);
    EXPECT_EQ(platform::control::LiveGdiObjects(), 0);
    EXPECT_EQ(platform::control::LiveImageLists(), 0);
    EXPECT_EQ(platform::control::SelectionsLeftAtDelete(), 0);
    // The old handles are dead, not handed to new objects.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    // Stock objects are the same handles and work in a new DC.
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    HDC fresh = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(fresh, 2, 2);
    HGDIOBJ old = SelectObject(fresh, canvas);
    RECT r{0, 0, 2, 2};
    FillRect(fresh, &r, (HBRUSH)black);
    EXPECT_EQ(GetPixel(fresh, 1, 1), RGB(0, 0, 0));
    SelectObject(fresh, old);
    DeleteObject(canvas);
    DeleteDC(fresh);
    EXPECT_EQ(platform::control::LiveGdiObjects(), 0);
    std::filesystem::remove_all(root);
}

}  // namespace
