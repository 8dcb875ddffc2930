// Without the font files (VELOPIS_FONT_DIR names an empty folder, see CMakeLists.txt) text calls
// fail cleanly and everything else still draws.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/gdi.h>

#include "canvas.h"

namespace {

TEST(MissingFont, TextFailsAndShapesStillDraw) {
    gdi_test::Canvas canvas(8, 8);
    HDC dc = canvas.dc();
    SIZE size{-1, -1};
    EXPECT_FALSE(GetTextExtentPoint32W(dc, u"La", 2, &size));
    TEXTMETRICW tm{};
    EXPECT_FALSE(GetTextMetricsW(dc, &tm));
    RECT r{0, 0, 8, 8};
    EXPECT_EQ(DrawTextW(dc, u"La", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    EXPECT_FALSE(ExtTextOutW(dc, 0, 0, 0, nullptr, u"La", 2, nullptr));
    LOGFONTW bold{};
    bold.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&bold);
    ASSERT_NE(font, nullptr);  // the object exists; it just has no glyphs to draw
    EXPECT_TRUE(DeleteObject(font));
    std::vector<std::string> blank(8, "........");
    EXPECT_EQ(canvas.Picture(), blank);

    Rectangle(dc, 0, 0, 3, 3);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
}

}  // namespace
