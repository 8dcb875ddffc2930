// Image lists: images added from a strip, counted and sized; what cannot be added is refused.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/control/leaks.h>
#include <platform/imagelist.h>

namespace {

TEST(ImageList, AddMaskedCutsTheStripIntoImages) {
    const int lists = platform::control::LiveImageLists();
    HIMAGELIST list = ImageList_Create(3, 2, ILC_MASK | ILC_COLOR4, 1, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::control::LiveImageLists(), lists + 1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    HBITMAP strip = CreateCompatibleBitmap(nullptr, 7, 2);  // two images and a column left over
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(192, 192, 192)), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(192, 192, 192)), 2);
    EXPECT_TRUE(DeleteObject(strip));  // the list needs the bitmap no longer
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    int width = 0, height = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);

    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(platform::control::LiveImageLists(), lists);
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_FALSE(ImageList_GetIconSize(list, &width, &height));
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
