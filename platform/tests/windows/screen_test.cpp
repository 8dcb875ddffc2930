// The screen composed from the top-level windows in z-order, and its PNG.
#include <platform/control/screen.h>
#include <platform/gdi.h>

#include <fstream>

#include "window_fixture.h"

namespace {

constexpr uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;

}  // namespace

class ScreenTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (auto [name, colour] :
             {std::pair{u"Red", RGB(255, 0, 0)}, std::pair{u"Green", RGB(0, 255, 0)},
              std::pair{u"Blue", RGB(0, 0, 255)}}) {
            HBRUSH brush = CreateSolidBrush(colour);
            brushes.push_back(brush);
            RegisterRecordingClass(brush, name);
        }
    }
    void TearDown() override {
        for (HBRUSH b : brushes) DeleteObject(b);
        WindowTest::TearDown();
    }
    std::vector<HBRUSH> brushes;
};

TEST_F(ScreenTest, WindowsAreComposedInZOrder) {
    // Three overlapping windows; the sample point (50, 50) lies in all of them.
    struct Case {
        const char* name;
        std::function<void(HWND r, HWND g, HWND b)> act;
        uint32_t at_50_50;
        uint32_t at_15_15;  // only the red window reaches here
    } cases[] = {
        {"the last shown is in front", [](HWND, HWND, HWND) {}, blue, red},
        {"brought to the foreground", [](HWND r, HWND, HWND) { ShowWindow(r, SW_SHOW); }, red, red},
        {"hidden windows are not shown", [](HWND, HWND, HWND b) { ShowWindow(b, SW_HIDE); }, green,
         red},
        {"a topmost window stays in front",
         [](HWND r, HWND g, HWND) {
             SetWindowLongPtrW(g, GWL_EXSTYLE, WS_EX_TOPMOST);
             ShowWindow(g, SW_SHOW);
             ShowWindow(r, SW_SHOW);
         },
         green, red},
        {"moved away, the bare screen shows",
         [](HWND r, HWND g, HWND b) {
             for (HWND h : {r, g, b}) MoveWindow(h, 100, 100, 10, 10, TRUE);
         },
         platform::control::ScreenBackground, platform::control::ScreenBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND r = TopLevel({10, 10, 60, 60}, WS_POPUP | WS_VISIBLE, 0, u"Red");
        HWND g = TopLevel({40, 40, 90, 90}, WS_POPUP | WS_VISIBLE, 0, u"Green");
        HWND b = TopLevel({45, 45, 95, 95}, WS_POPUP | WS_VISIBLE, 0, u"Blue");
        c.act(r, g, b);
        platform::control::PumpUntilIdle();
        EXPECT_EQ(platform::control::ScreenPixel(50, 50), c.at_50_50);
        EXPECT_EQ(platform::control::ScreenPixel(15, 15), c.at_15_15);
        auto pixels = platform::control::ScreenPixels();  // the whole screen agrees
        EXPECT_EQ(pixels[50 * platform::control::ScreenWidth + 50], c.at_50_50);
        EXPECT_EQ(pixels[15 * platform::control::ScreenWidth + 15], c.at_15_15);
        for (HWND h : {r, g, b}) DestroyWindow(h);
    }
}

TEST_F(ScreenTest, WindowsReachingPastTheScreenAreCut) {
    HWND w = TopLevel({200, 300, 300, 400}, WS_POPUP | WS_VISIBLE, 0, u"Red");
    ASSERT_TRUE(w);
    platform::control::PumpUntilIdle();
    auto pixels = platform::control::ScreenPixels();
    ASSERT_EQ(pixels.size(),
              size_t(platform::control::ScreenWidth) * platform::control::ScreenHeight);
    EXPECT_EQ(pixels.back(), red);
    EXPECT_EQ(pixels[299 * 240 + 239], platform::control::ScreenBackground);
    EXPECT_EQ(platform::control::ScreenPixel(240, 319), platform::control::ScreenBackground);
}

TEST_F(ScreenTest, ThePngHoldsTheScreen) {
    TopLevel({0, 0, 240, 320}, WS_POPUP | WS_VISIBLE, 0, u"Green");
    platform::control::PumpUntilIdle();
    std::vector<uint8_t> png = platform::control::ScreenPng();
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), sizeof signature);
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    // The image header: 240 wide, 320 high.
    EXPECT_EQ((png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19], 240);
    EXPECT_EQ((png[20] << 24) | (png[21] << 16) | (png[22] << 8) | png[23], 320);

    std::filesystem::create_directories(root);
    auto file = root / "screen.png";
    ASSERT_TRUE(platform::control::SaveScreenPng(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, png);
    EXPECT_FALSE(platform::control::SaveScreenPng((root / "missing" / "x.png").string()));
}

TEST_F(ScreenTest, TheCursorIsKeptForTheControlInterface) {
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(wait, LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(platform::control::CurrentCursor(), nullptr);
    EXPECT_EQ(SetCursor(wait), nullptr);
    EXPECT_EQ(platform::control::CurrentCursor(), wait);
    EXPECT_EQ(SetCursor(nullptr), wait);
    EXPECT_EQ(platform::control::CurrentCursor(), nullptr);
}

TEST_F(ScreenTest, TheLayerDrawsFramesAndCaptions) {
    HWND w = TopLevel({20, 20, 120, 100}, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, u"Green");
    platform::control::PumpUntilIdle();
    const uint32_t caption_pixel = 0x000080;  // the active caption's navy
    struct Case {
        const char* name;
        POINT at;
        uint32_t expected;
    } cases[] = {
        {"frame, top left", {20, 20}, 0x000000},
        {"frame, bottom right", {119, 99}, 0x000000},
        {"caption bar", {110, 25}, caption_pixel},
        {"client", {60, 70}, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::control::ScreenPixel(c.at.x, c.at.y), c.expected);
    }
    // A new caption text is drawn again.
    log.clear();
    SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Внимание!"));
    platform::control::PumpUntilIdle();
    EXPECT_EQ(Messages(w, {WM_NCPAINT}), std::vector<UINT>{WM_NCPAINT});
}
