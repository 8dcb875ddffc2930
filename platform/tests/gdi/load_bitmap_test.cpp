// Bitmaps loaded from the resources of a module: this test program carries the 16-colour
// fixture as bitmap 102 and a damaged copy as 103 (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <platform/control/leaks.h>
#include <platform/gdi.h>
#include <platform/module.h>

#include "canvas.h"

namespace {

TEST(LoadBitmap, DecodesTheResourceIntoASelectableBitmap) {
    const int live = platform::control::LiveGdiObjects();
    const int dcs = platform::control::OpenDeviceContexts();
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(102));
    ASSERT_NE(bitmap, nullptr);

    // Selected into a memory DC and copied out, as the panel shows its views.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 2, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 4, 0), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(memory, 0, 2), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(memory, 4, 2), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(memory, 5, 0), CLR_INVALID) << "five pixels wide";
    EXPECT_EQ(GetPixel(memory, 0, 3), CLR_INVALID) << "three pixels high";
    gdi_test::Canvas window(5, 1);
    ASSERT_TRUE(BitBlt(window.dc(), 0, 0, 5, 1, memory, 0, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(window.dc(), 0, 0), RGB(128, 0, 0));
    EXPECT_EQ(GetPixel(window.dc(), 3, 0), RGB(0, 0, 128));

    EXPECT_EQ(SelectObject(memory, old), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(platform::control::LiveGdiObjects(), live + 1);  // the canvas's own bitmap
    EXPECT_EQ(platform::control::OpenDeviceContexts(), dcs + 1);
}

TEST(LoadBitmap, FailsWithoutADecodableResource) {
    const int live = platform::control::LiveGdiObjects();
    struct Case {
        const char* name;
        LPCWSTR id;
    } cases[] = {
        {"no such bitmap", MAKEINTRESOURCEW(999)},
        {"damaged bytes", MAKEINTRESOURCEW(103)},
        {"a name instead of a number", u"PANEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadBitmapW(nullptr, c.id), nullptr);
    }
    EXPECT_EQ(platform::control::LiveGdiObjects(), live);
}

}  // namespace
