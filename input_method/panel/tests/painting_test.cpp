// What the panel draws, read back from the composed screen: pressed keys, the ink, the labels,
// the Punct mark, and one reference screenshot per view.
#include <platform/control/screen.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "panel_harness.h"

using namespace platform::control;

namespace {

constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, Ink = 0x323232, Grey = 0x808080,
                   Red = 0xFF0000;

class PaintingTest : public PanelTest {
  protected:
    // The pixels of a client rectangle, row by row.
    std::vector<uint32_t> Region(int left, int top, int right, int bottom) {
        std::vector<uint32_t> out;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) out.push_back(PanelPixel(x, y));
        return out;
    }
    bool AllWhite(int left, int top, int right, int bottom) {
        for (uint32_t p : Region(left, top, right, bottom))
            if (p != White) return false;
        return true;
    }
    std::vector<uint32_t> CaseLabel() { return Region(2, 2, 40, 16); }
    std::vector<uint32_t> LanguageLabel() { return Region(205, 63, 222, 79); }
    void FullPaint() {
        InvalidateRect(panel_, nullptr, TRUE);
        Pump();
    }
    // Draws a red pixel straight onto the panel: it stays until the panel paints over it.
    void Mark(int x, int y) {
        HDC dc = GetDC(panel_);
        SetPixel(dc, x, y, RGB(255, 0, 0));
        ReleaseDC(panel_, dc);
    }
    bool Marked(int x, int y) { return PanelPixel(x, y) == Red; }

    // Compares the screen with a committed PNG; VELOPIS_UPDATE_SCREENS=1 rewrites it instead.
    void ExpectScreen(const std::string& name) {
        const std::string path = std::string(VELOPIS_SCREENS_DIR) + "/" + name;
        const char* update = std::getenv("VELOPIS_UPDATE_SCREENS");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(SaveScreenPng(path));
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no reference screenshot " << path;
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        ASSERT_EQ(image.width, uint32_t(ScreenWidth));
        ASSERT_EQ(image.height, uint32_t(ScreenHeight));
        const std::vector<uint32_t> screen = ScreenPixels();
        int differing = 0;
        for (size_t i = 0; i < screen.size(); ++i) {
            const uint32_t want =
                uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
            if (want != screen[i]) ++differing;
        }
        if (differing) {
            const std::string actual = ::testing::TempDir() + "actual_" + name;
            SaveScreenPng(actual);
            ADD_FAILURE() << differing << " pixels differ from " << path << "; the screen is in "
                          << actual;
        }
    }
};

TEST_F(PaintingTest, APressedKeyIsInvertedInsideItsGridAndRestoredAtRelease) {
    const struct {
        const char* name;
        bool keyboard;
        POINT at;
        POINT inside;  // a white pixel of the key's cell
        POINT grid;    // a black pixel of the grid around it
    } cases[] = {
        {"backspace", false, {220, 10}, {206, 2}, {204, 10}},
        {"space", false, {230, 50}, {237, 42}, {222, 50}},
        {"tilde", true, {10, 10}, {2, 2}, {20, 10}},
        {"pound", true, {190, 70}, {182, 62}, {180, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.keyboard) Tap({230, 70});
        ASSERT_EQ(PanelPixel(c.inside.x, c.inside.y), White);
        ASSERT_EQ(PanelPixel(c.grid.x, c.grid.y), Black);
        PenDown(c.at);
        EXPECT_EQ(PanelPixel(c.inside.x, c.inside.y), Black);
        EXPECT_EQ(PanelPixel(c.grid.x, c.grid.y), Black);
        PenUp(c.at);
        EXPECT_EQ(PanelPixel(c.inside.x, c.inside.y), White);
        Wait(1000);
    }
}

TEST_F(PaintingTest, TheInkIsDrawnWhileWritingAndClearedByTheTimer) {
    const Shape s = shapes::Down();
    PenDown(s.front());
    PenMove(Shape(s.begin(), s.begin() + 10));
    EXPECT_EQ(PanelPixel(50, 20), Ink);  // drawn at once, pen still down
    EXPECT_EQ(PanelPixel(47, 10), Ink);  // the start dot reaches left of the line
    EXPECT_EQ(PanelPixel(50, 60), White);
    PenMove(Shape(s.begin() + 10, s.end()));
    PenUp(s.back());
    EXPECT_EQ(PanelPixel(50, 60), Ink);
    EXPECT_EQ(PanelPixel(51, 60), Ink);  // three pixels wide
    EXPECT_EQ(PanelPixel(53, 60), White);
    Wait(249);
    EXPECT_EQ(PanelPixel(50, 60), Ink);
    Wait(1);  // the ink timer at the recognition delay of 250 ms
    EXPECT_EQ(PanelPixel(50, 60), White);
    EXPECT_EQ(PanelPixel(47, 10), White);
}

TEST_F(PaintingTest, AMovePaintsOnlyTheInkItAddsAndThePenUpThenPaintsTheWholePanel) {
    PenDown({20, 40});
    PenMove({{22, 40}, {24, 40}});
    Mark(23, 30);  // near the ink, beyond its reach
    Mark(90, 70);
    PenMove({{26, 40}, {28, 40}});
    EXPECT_EQ(PanelPixel(27, 40), Ink);
    EXPECT_TRUE(Marked(23, 30));
    EXPECT_TRUE(Marked(90, 70));
    PenUp({28, 40});
    EXPECT_EQ(PanelPixel(27, 40), Ink);
    EXPECT_FALSE(Marked(23, 30));
    EXPECT_FALSE(Marked(90, 70));
}

TEST_F(PaintingTest, InkPaintedMoveByMoveIsWhatAFullPaintDraws) {
    // Through the case label, which is drawn over the ink, and from a start dot on its own.
    const Shape first = {{6, 40}, {6, 30},  {4, 20},  {5, 10},  {8, 4},   {14, 3}, {22, 6},
                         {30, 9}, {36, 12}, {38, 20}, {30, 28}, {20, 30}, {9, 31}};
    const Shape second = {{40, 4}, {34, 8}, {26, 14}, {18, 18}, {12, 22}};
    const struct {
        const char* name;
        size_t perMove;
    } cases[] = {{"a sample a move", 1}, {"three samples a move", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wait(1000);
        for (const Shape* stroke : {&first, &second}) {  // the second continues the character
            PenDown(stroke->front());
            for (size_t i = 0; i < stroke->size(); i += c.perMove)
                PenMove(Shape(stroke->begin() + i,
                              stroke->begin() + std::min(stroke->size(), i + c.perMove)));
            const std::vector<uint32_t> moveByMove = ScreenPixels();
            FullPaint();
            EXPECT_EQ(ScreenPixels(), moveByMove);
            PenUp(stroke->back());
            Wait(100);
        }
    }
}

TEST_F(PaintingTest, TheInkStopsAtItsCapAndItsStrokeIsStillRead) {
    // A Down stroke sampled 30100 times fills the ink (30000 records, one kept for the end
    // mark); the samples after it, a bar that would change the letter, find no room.
    const Shape down = shapes::Down();
    Shape samples;
    for (const POINT& p : down) samples.insert(samples.end(), 30100 / down.size() + 1, p);
    PenDown(down.front());
    for (size_t i = 0; i < samples.size(); i += 256)
        PenMove(Shape(samples.begin() + i, samples.begin() + std::min(samples.size(), i + 256)));
    Mark(90, 70);
    for (LONG x = 50; x <= 90; x += 10) PenMove({{x, 70}, {x + 5, 70}});
    EXPECT_TRUE(Marked(90, 70));           // nothing was painted
    EXPECT_EQ(PanelPixel(70, 70), White);  // and nothing stored
    PenUp({95, 70});
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(0x4C, 0, u'l')}));
    EXPECT_EQ(PanelPixel(50, 60), Ink);
    Wait(1000);
    Write(shapes::Vee());  // the next character has the whole buffer again
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(0x56, 0, u'v')}));
    EXPECT_EQ(PanelPixel(50, 60), White);
}

TEST_F(PaintingTest, TheInkTimerRunsForTheRecognitionDelay) {
    for (DWORD delay : {100u, 250u, 400u}) {
        SCOPED_TRACE(delay);
        SetDelay(delay);
        Wait(1000);
        Write(shapes::Down());
        Wait(delay - 1);
        EXPECT_EQ(PanelPixel(50, 60), Ink);
        Wait(1);
        EXPECT_EQ(PanelPixel(50, 60), White);
    }
}

TEST_F(PaintingTest, TheRetryShowsOnlyTheLaterStrokeWithItsOwnStartDot) {
    Write(shapes::Down());
    Wait(100);
    Write(shapes::Right());  // no letter together: the retry recognises the second stroke alone
    ASSERT_EQ(Sent().back(), Chars(0x45, 0, u'e'));
    EXPECT_EQ(PanelPixel(50, 65), White);  // the first stroke is not shown
    EXPECT_EQ(PanelPixel(60, 40), Ink);
    EXPECT_EQ(PanelPixel(17, 40), Ink);  // a start dot at the second stroke's beginning
}

TEST_F(PaintingTest, ASecondStrokeIsDrawnAfterTheFirst) {
    Write(shapes::Down());
    Wait(100);
    Write({{30, 12}, {50, 12}, {70, 12}});
    EXPECT_EQ(PanelPixel(50, 40), Ink);    // the first stroke stays
    EXPECT_EQ(PanelPixel(60, 12), Ink);    // the second
    EXPECT_EQ(PanelPixel(27, 12), White);  // no start dot of its own
}

TEST_F(PaintingTest, AStrokeBeyondThePanelsEdgesIsKeptWhole) {
    const struct {
        const char* name;
        POINT outside;  // a sample beyond an edge, between (20, 0) and (30, 0)
    } cases[] = {
        {"one pixel above", {25, -1}},
        {"two pixels above", {25, -2}},
        {"far above", {25, -300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape first = {{20, 40}, {20, 20}, {20, 0},  c.outside, {30, 0},
                             {30, 20}, {30, 40}, {45, 40}, {60, 40}};
        Write(first);
        EXPECT_EQ(PanelPixel(25, 0), Ink);   // the sample kept at the edge
        EXPECT_EQ(PanelPixel(45, 40), Ink);  // and the ink after it
        // A second stroke within the delay joins the whole of the first (seen while it is
        // written: its pen-up may retry it alone and show only itself).
        Wait(100);
        PenDown({80, 10});
        PenMove({{80, 30}, {80, 50}});
        EXPECT_EQ(PanelPixel(45, 40), Ink);
        EXPECT_EQ(PanelPixel(80, 30), Ink);
        PenUp({80, 50});
        Wait(1000);
    }
    // Beyond the other edges too: the ink walk stops only at its end mark.
    Write({{10, 40}, {-1, 40}, {-2, 50}, {10, 60}, {60, 60}, {60, 79}, {60, 81}, {90, 79}});
    EXPECT_EQ(PanelPixel(0, 45), Ink);
    EXPECT_EQ(PanelPixel(35, 60), Ink);
    EXPECT_EQ(PanelPixel(75, 79), Ink);
}

TEST_F(PaintingTest, LabelsFollowTheLanguageAndTheCase) {
    const auto latin = LanguageLabel(), lower = CaseLabel();
    EXPECT_FALSE(AllWhite(205, 63, 222, 79));  // "La"
    EXPECT_FALSE(AllWhite(2, 2, 40, 16));      // "abc"
    Write(shapes::FallRight());                // one capital: "Abc"
    const auto one = CaseLabel();
    EXPECT_NE(one, lower);
    Wait(1000);
    Write(shapes::Down());  // "L" uses up the capital: "abc" at once, with the character
    EXPECT_EQ(CaseLabel(), lower);
    Wait(1000);
    Write(shapes::FallRight());
    EXPECT_EQ(CaseLabel(), one);
    Wait(1000);
    Write(shapes::FallRight());  // "ABC"
    EXPECT_NE(CaseLabel(), one);
    EXPECT_NE(CaseLabel(), lower);
    Wait(1000);
    Tap({212, 70});  // the language key: "Ru" and "АБВ"
    EXPECT_NE(LanguageLabel(), latin);
    EXPECT_FALSE(AllWhite(205, 63, 222, 79));
    const auto russian = CaseLabel();
    Wait(1000);
    Tap({212, 70});
    EXPECT_EQ(LanguageLabel(), latin);
    EXPECT_NE(CaseLabel(), russian);
}

TEST_F(PaintingTest, ThePunctMarkShowsWhileAPunctCharacterIsPendingAndGoesWithIt) {
    EXPECT_EQ(PanelPixel(20, 40), White);
    Write(shapes::RiseRight());
    EXPECT_EQ(PanelPixel(10, 30), Black);  // the outer square, to its corner
    EXPECT_EQ(PanelPixel(14, 34), Black);  // the inner square's outline
    EXPECT_EQ(PanelPixel(20, 40), Grey);   // its centre
    Wait(1000);
    Write(Shape{{90, 10}, {90, 40}, {90, 70}});  // Punct's "!"
    EXPECT_EQ(PanelPixel(11, 31), White);
}

TEST_F(PaintingTest, LabelsWaitForTheNextFullPaintAfterTheKeyboard) {
    Tap({230, 70});  // keyboard
    EXPECT_EQ(PanelPixel(20, 10), Black);
    Tap({230, 70});  // and back: only the bitmap is copied
    EXPECT_EQ(PanelPixel(20, 10), White);
    EXPECT_TRUE(AllWhite(205, 63, 222, 79));
    FullPaint();
    EXPECT_FALSE(AllWhite(205, 63, 222, 79));
}

TEST_F(PaintingTest, WritingViewMatchesItsReferenceScreenshot) {
    Write(shapes::Vee());
    ExpectScreen("writing_view.png");
}

TEST_F(PaintingTest, KeyboardViewMatchesItsReferenceScreenshot) {
    Tap({230, 70});
    ExpectScreen("keyboard_view.png");
}

}  // namespace
