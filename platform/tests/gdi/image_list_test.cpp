// Image lists: adding a masked strip, counting, drawing with and without the mask.
#include <gtest/gtest.h>
#include <platform/control/leaks.h>
#include <platform/imagelist.h>

#include "canvas.h"

namespace {

using gdi_test::Canvas;

// Two 3 by 2 images side by side; 'g' stands in for the mask colour.
const std::vector<std::string> kStrip = {"rgbbg#", "ggr#bg"};

// A bitmap of the strip with pure green replaced by the usual mask grey.
HBITMAP StripBitmap() {
    Canvas canvas(6, 2);
    canvas.Paint(kStrip);
    HBITMAP copy = CreateCompatibleBitmap(canvas.dc(), 6, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copy);
    BitBlt(dc, 0, 0, 6, 2, canvas.dc(), 0, 0, SRCCOPY);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (GetPixel(dc, x, y) == RGB(0, 255, 0)) SetPixel(dc, x, y, RGB(192, 192, 192));
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return copy;
}

TEST(ImageList, AddMaskedCutsTheStripAndDrawsThroughTheMask) {
    const int lists = platform::control::LiveImageLists();
    HIMAGELIST list = ImageList_Create(3, 2, ILC_MASK | ILC_COLOR4, 1, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::control::LiveImageLists(), lists + 1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    HBITMAP strip = StripBitmap();
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(192, 192, 192)), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(192, 192, 192)), 2);
    // The list keeps its own copy: the bitmap may go at once.
    EXPECT_TRUE(DeleteObject(strip));
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    int width = 0, height = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);

    struct Case {
        const char* name;
        int index;
        UINT style;
        int x, y;
        std::vector<std::string> expect;
    } cases[] = {
        {"first image, mask colour transparent",
         0,
         ILD_NORMAL,
         1,
         1,
         {"xxxxx", "xrxbx", "xxxrx", "xxxxx"}},
        {"second image", 1, ILD_TRANSPARENT, 1, 1, {"xxxxx", "xbx#x", "x#bxx", "xxxxx"}},
        {"the mask itself", 1, ILD_MASK, 1, 1, {"xxxxx", "x#.#x", "x##.x", "xxxxx"}},
        {"clipped at the corner", 3, ILD_NORMAL, 3, -1, {"xxx#b", "xxxxx", "xxxxx", "xxxxx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(5, 4);
        canvas.Paint({"xxxxx", "xxxxx", "xxxxx", "xxxxx"});
        ASSERT_TRUE(ImageList_Draw(list, c.index, canvas.dc(), c.x, c.y, c.style));
        // Transparent pixels keep the grey underneath; '.' is white drawn by the mask.
        std::vector<std::string> picture = canvas.Picture();
        EXPECT_EQ(picture, c.expect);
    }

    Canvas canvas(3, 2);
    EXPECT_FALSE(ImageList_Draw(list, 4, canvas.dc(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, -1, canvas.dc(), 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(platform::control::LiveImageLists(), lists);
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL));
}

TEST(ImageList, WithoutAMaskEveryPixelIsDrawn) {
    HIMAGELIST list = ImageList_Create(3, 2, ILC_COLOR, 1, 1);
    HBITMAP strip = StripBitmap();
    ASSERT_EQ(ImageList_AddMasked(list, strip, RGB(192, 192, 192)), 0);
    Canvas canvas(3, 2);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 0, 0));
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImageList, RefusesWhatCannotBeAdded) {
    HIMAGELIST list = ImageList_Create(32, 16, ILC_MASK, 1, 1);
    HBITMAP narrow = CreateCompatibleBitmap(nullptr, 16, 16);
    EXPECT_EQ(ImageList_AddMasked(list, narrow, RGB(192, 192, 192)), -1);
    EXPECT_EQ(ImageList_AddMasked(list, nullptr, RGB(192, 192, 192)), -1);
    EXPECT_EQ(ImageList_AddMasked(nullptr, narrow, RGB(192, 192, 192)), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
    DeleteObject(narrow);
    ImageList_Destroy(list);
}

}  // namespace
