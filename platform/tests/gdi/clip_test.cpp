// Clipping: a shape drawn across any edge of a small bitmap leaves exactly the part of it that a
// large bitmap shows in the same place, and nothing is written outside (the sanitiser build
// watches the writes).
#include <gtest/gtest.h>
#include <platform/control/surface.h>
#include <platform/gdi.h>
#include <platform/imagelist.h>

#include <functional>
#include <string>

#include "canvas.h"

namespace {

using gdi_test::Canvas;

constexpr int kSmall = 8;
constexpr int kMargin = 12;  // where the small bitmap's (0, 0) lies in the large one
constexpr int kLarge = kSmall + 2 * kMargin;

// A drawing operation with its top-left corner at (x, y).
struct Shape {
    const char* name;
    std::function<void(HDC, int, int)> draw;
};

void WithPen(HDC dc, int width, const std::function<void()>& fn) {
    HPEN pen = CreatePen(PS_SOLID, width, RGB(50, 50, 50));
    HGDIOBJ old = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    fn();
    SelectObject(dc, old_brush);
    SelectObject(dc, old);
    DeleteObject(pen);
}

const Shape kShapes[] = {
    {"ellipse, 3-pixel pen",
     [](HDC dc, int x, int y) { WithPen(dc, 3, [&] { Ellipse(dc, x, y, x + 7, y + 6); }); }},
    {"rectangle, 2-pixel pen",
     [](HDC dc, int x, int y) { WithPen(dc, 2, [&] { Rectangle(dc, x, y, x + 6, y + 5); }); }},
    {"polyline, 3-pixel pen",
     [](HDC dc, int x, int y) {
         const POINT points[] = {{x, y}, {x + 6, y + 2}, {x + 1, y + 6}, {x + 7, y + 7}};
         WithPen(dc, 3, [&] { Polyline(dc, points, 4); });
     }},
    {"fill and frame",
     [](HDC dc, int x, int y) {
         RECT r{x, y, x + 5, y + 4};
         FillRect(dc, &r, (HBRUSH)GetStockObject(GRAY_BRUSH));
         FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
     }},
    {"pattern inversion",
     [](HDC dc, int x, int y) { BitBlt(dc, x, y, 6, 5, nullptr, 0, 0, DSTINVERT); }},
    {"pixel", [](HDC dc, int x, int y) { SetPixel(dc, x + 2, y + 1, RGB(255, 0, 0)); }},
    {"text",
     [](HDC dc, int x, int y) {
         RECT r{x, y, x + 30, y + 20};
         DrawTextW(dc, u"Жx", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
     }},
    {"block copy",
     [](HDC dc, int x, int y) {
         Canvas source(6, 6);
         source.Paint({"rrrrrr", "r....r", "r.bb.r", "r.bb.r", "r....r", "rrrrrr"});
         BitBlt(dc, x, y, 6, 6, source.dc(), 0, 0, SRCCOPY);
     }},
};

// Top-left corners putting the shapes across each edge and corner, inside, and wholly outside.
const POINT kPlaces[] = {{-3, 2}, {2, -3}, {5, 2}, {2, 5},   {-4, -4}, {5, 5},
                         {-3, 5}, {5, -3}, {1, 1}, {-20, 1}, {1, 30},  {-2, -2}};

TEST(Clipping, EveryEdgeCutsShapesExactly) {
    for (const Shape& shape : kShapes) {
        for (POINT place : kPlaces) {
            SCOPED_TRACE(testing::Message() << shape.name << " at " << place.x << "," << place.y);
            Canvas small(kSmall, kSmall), large(kLarge, kLarge);
            shape.draw(small.dc(), place.x, place.y);
            shape.draw(large.dc(), place.x + kMargin, place.y + kMargin);
            std::vector<std::string> window;
            for (int y = 0; y < kSmall; ++y) {
                window.push_back(large.Picture()[kMargin + y].substr(kMargin, kSmall));
            }
            EXPECT_EQ(small.Picture(), window);
        }
    }
}

TEST(Clipping, HugeCoordinatesAreCutWithoutWalkingThem) {
    Canvas canvas(kSmall, kSmall);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Rectangle(dc, -2000000000, 3, 2000000000, 5));
    gdi_test::Line(dc, -2000000000, 6, 2000000000, 6);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    std::vector<std::string> expect = {"........", "........", "........", "########",
                                       "########", "........", "########", "........"};
    EXPECT_EQ(canvas.Picture(), expect);
}

// A window's DC over a shared surface: drawing lands at the window's origin and never outside
// its clip, whatever the coordinates.
TEST(Clipping, SurfaceDcKeepsToItsOriginAndClip) {
    platform::gdi::Surface surface{10, 6, std::vector<uint32_t>(60, 0xFFFFFF)};
    HDC dc = platform::gdi::CreateSurfaceDC(surface, POINT{3, 2}, RECT{2, 1, 8, 5});
    ASSERT_NE(dc, nullptr);
    RECT everything{-100, -100, 100, 100};
    FillRect(dc, &everything, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SetPixel(dc, 0, 0, RGB(255, 0, 0));                            // surface (3, 2)
    EXPECT_EQ(SetPixel(dc, -2, -2, RGB(255, 0, 0)), CLR_INVALID);  // surface (1, 0): clipped
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 2), CLR_INVALID);
    platform::gdi::ReleaseSurfaceDC(dc);

    std::string picture;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            uint32_t p = surface.pixels[y * surface.width + x];
            picture += p == 0xFFFFFF ? '.' : p == 0 ? '#' : p == 0xFF0000 ? 'r' : '?';
        }
        picture += '\n';
    }
    EXPECT_EQ(picture,
              "..........\n"
              "..######..\n"
              "..#r####..\n"
              "..######..\n"
              "..######..\n"
              "..........\n");
}

TEST(Clipping, FillSurfaceRectCutsToTheSurface) {
    platform::gdi::Surface surface{4, 3, std::vector<uint32_t>(12, 0)};
    platform::gdi::FillSurfaceRect(surface, RECT{-5, 1, 3, 99}, 0x123456);
    const std::vector<uint32_t> expect = {0,        0, 0,        0,        0x123456, 0x123456,
                                          0x123456, 0, 0x123456, 0x123456, 0x123456, 0};
    EXPECT_EQ(surface.pixels, expect);
}

}  // namespace

namespace {

// A surface whose pixel count disagrees with its size is never written (nor read past).
TEST(Clipping, InconsistentSurfaceIsLeftAlone) {
    platform::gdi::Surface broken{4, 4, std::vector<uint32_t>(3, 7)};
    HDC dc = platform::gdi::CreateSurfaceDC(broken, POINT{0, 0}, RECT{0, 0, 4, 4});
    RECT all{0, 0, 4, 4};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    gdi_test::Canvas canvas(4, 4);
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 4, 4, dc, 0, 0, SRCCOPY));
    platform::gdi::FillSurfaceRect(broken, all, 0);
    platform::gdi::ReleaseSurfaceDC(dc);
    EXPECT_EQ(broken.pixels, std::vector<uint32_t>(3, 7));
}

}  // namespace
