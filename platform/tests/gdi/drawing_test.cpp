// Each row: operations on a fresh white 8 by 8 bitmap and the pixels they must leave.
#include <gtest/gtest.h>
#include <platform/gdi.h>

#include <functional>

#include "canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::Line;

// Runs fn with a pen or brush selected, then puts the previous one back and deletes it.
void With(HDC dc, HGDIOBJ object, const std::function<void()>& fn) {
    HGDIOBJ old = SelectObject(dc, object);
    ASSERT_NE(old, nullptr);
    fn();
    SelectObject(dc, old);
    DeleteObject(object);
}

struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    std::vector<std::string> expect;
};

TEST(Drawing, OperationsLeaveExactPixels) {
    const Case cases[] = {
        {"pixels at the corners",
         [](HDC dc) {
             SetPixel(dc, 0, 0, RGB(0, 0, 0));
             SetPixel(dc, 7, 0, RGB(255, 0, 0));
             SetPixel(dc, 0, 7, RGB(0, 0, 255));
             SetPixel(dc, 7, 7, RGB(50, 50, 50));
         },
         {"#......r", "........", "........", "........", "........", "........", "........",
          "b......x"}},
        {"a horizontal line leaves out its end point",
         [](HDC dc) { Line(dc, 1, 1, 6, 1); },
         {"........", ".#####..", "........", "........", "........", "........", "........",
          "........"}},
        {"a shallow line follows the nearest pixels",
         [](HDC dc) { Line(dc, 0, 0, 7, 2); },
         {"##......", "..####..", "......#.", "........", "........", "........", "........",
          "........"}},
        {"a line drawn right to left",
         [](HDC dc) { Line(dc, 6, 2, 1, 2); },
         {"........", "........", "..#####.", "........", "........", "........", "........",
          "........"}},
        {"polyline joins its points and leaves out the last",
         [](HDC dc) {
             const POINT points[] = {{1, 1}, {5, 1}, {5, 5}, {2, 5}};
             Polyline(dc, points, 4);
         },
         {"........", ".#####..", ".....#..", ".....#..", ".....#..", "...###..", "........",
          "........"}},
        {"a polyline of one point draws nothing",
         [](HDC dc) {
             const POINT points[] = {{3, 3}};
             Polyline(dc, points, 1);
         },
         {"........", "........", "........", "........", "........", "........", "........",
          "........"}},
        {"a 3-pixel pen paints a square around each point",
         [](HDC dc) {
             With(dc, CreatePen(PS_SOLID, 3, RGB(50, 50, 50)), [&] { Line(dc, 2, 4, 5, 4); });
         },
         {"........", "........", "........", ".xxxxx..", ".xxxxx..", ".xxxxx..", "........",
          "........"}},
        {"a 2-pixel pen extends right and down",
         [](HDC dc) {
             With(dc, CreatePen(PS_SOLID, 2, RGB(255, 0, 0)), [&] { Line(dc, 2, 2, 2, 5); });
         },
         {"........", "........", "..rr....", "..rr....", "..rr....", "..rr....", "........",
          "........"}},
        {"the null pen draws nothing",
         [](HDC dc) {
             With(dc, CreatePen(PS_NULL, 1, 0), [&] { Line(dc, 0, 0, 7, 0); });
             Line(dc, 7, 0, 7, 3);
         },
         {".......#", ".......#", ".......#", "........", "........", "........", "........",
          "........"}},
        {"rectangle: pen outline over the brush, right and bottom edges excluded",
         [](HDC dc) {
             BitBlt(dc, 0, 0, 8, 8, nullptr, 0, 0, BLACKNESS);
             Rectangle(dc, 1, 1, 6, 5);
         },
         {"########", "########", "##...###", "##...###", "########", "########", "########",
          "########"}},
        {"rectangle filled with the brush, no pen",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Rectangle(dc, 2, 2, 5, 4);
             SelectObject(dc, GetStockObject(BLACK_PEN));
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
         },
         {"........", "........", "..###...", "..###...", "........", "........", "........",
          "........"}},
        {"rectangle with swapped corners is the same rectangle",
         [](HDC dc) { Rectangle(dc, 5, 4, 1, 1); },
         {"........", ".####...", ".#..#...", ".####...", "........", "........", "........",
          "........"}},
        {"a filled disc",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Ellipse(dc, 0, 0, 8, 8);
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
         },
         {"..####..", ".######.", "########", "########", "########", "########", ".######.",
          "..####.."}},
        {"an outlined circle",
         [](HDC dc) { Ellipse(dc, 0, 0, 8, 8); },
         {"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.",
          "..####.."}},
        {"a flat ellipse",
         [](HDC dc) { Ellipse(dc, 0, 2, 8, 6); },
         {"........", "........", ".######.", "#......#", "#......#", ".######.", "........",
          "........"}},
        {"the ink dot: a 4 by 4 box, brush and pen",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Ellipse(dc, 2, 2, 6, 6);
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
         },
         {"........", "........", "...##...", "..####..", "..####..", "...##...", "........",
          "........"}},
        {"FillRect and FrameRect with brushes",
         [](HDC dc) {
             HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
             HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
             RECT fill{2, 2, 5, 4}, frame{0, 0, 8, 7};
             FillRect(dc, &fill, red);
             FrameRect(dc, &frame, blue);
             DeleteObject(red);
             DeleteObject(blue);
         },
         {"bbbbbbbb", "b......b", "b.rrr..b", "b.rrr..b", "b......b", "b......b", "bbbbbbbb",
          "........"}},
        {"an empty or inverted rectangle fills nothing",
         [](HDC dc) {
             RECT empty{3, 3, 3, 6}, inverted{5, 5, 2, 2};
             FillRect(dc, &empty, (HBRUSH)GetStockObject(BLACK_BRUSH));
             FillRect(dc, &inverted, (HBRUSH)GetStockObject(BLACK_BRUSH));
         },
         {"........", "........", "........", "........", "........", "........", "........",
          "........"}},
        {"without a source, the brush is copied and the destination inverted",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             BitBlt(dc, 0, 0, 4, 2, nullptr, 0, 0, PATCOPY);
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
             BitBlt(dc, 2, 1, 4, 2, nullptr, 0, 0, DSTINVERT);
         },
         {"####....", "##..##..", "..####..", "........", "........", "........", "........",
          "........"}},
        {"without a source, a negative extent counts from the other corner",
         [](HDC dc) { BitBlt(dc, 6, 6, -2, -3, nullptr, 0, 0, BLACKNESS); },
         {"........", "........", "........", "....##..", "....##..", "....##..", "........",
          "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 8);
        c.draw(canvas.dc());
        EXPECT_EQ(canvas.Picture(), c.expect);
    }
}

TEST(Drawing, SetPixelReturnsTheColourAndGetPixelReadsIt) {
    Canvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 2, RGB(12, 34, 56)), RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 2), RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(255, 255, 255));
    for (POINT outside : {POINT{-1, 0}, POINT{4, 0}, POINT{0, -1}, POINT{0, 4}}) {
        SCOPED_TRACE(testing::Message() << outside.x << "," << outside.y);
        EXPECT_EQ(SetPixel(canvas.dc(), outside.x, outside.y, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(canvas.dc(), outside.x, outside.y), CLR_INVALID);
    }
}

TEST(Drawing, CallsOnAStaleDcFail) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    RECT r{0, 0, 1, 1};
    EXPECT_FALSE(Rectangle(dc, 0, 0, 2, 2));
    const POINT line[2] = {};
    EXPECT_FALSE(Polyline(dc, line, 2));
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
}

}  // namespace
