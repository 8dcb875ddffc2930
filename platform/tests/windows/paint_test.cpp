// WM_PAINT from the invalid region: coalescing, erasing with the class brush, the paint DC's
// clip, parents before children, and the pixels that reach the screen.
#include <platform/control/inspection.h>
#include <platform/control/leaks.h>
#include <platform/control/screen.h>
#include <platform/gdi.h>

#include "window_fixture.h"

namespace {

uint32_t OnScreen(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

class PaintTest : public WindowTest {
  protected:
    // Paints answered by filling the paint DC's whole client area with `fill`, recording rcPaint.
    void FillOnPaint(HWND w, COLORREF fill) {
        handlers[w] = [this, fill](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg != WM_PAINT) return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            painted.push_back(ps.rcPaint);
            HBRUSH brush = CreateSolidBrush(fill);
            RECT client;
            GetClientRect(h, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(h, &ps);
            return 0;
        };
    }

    // A top-level window filled red with a child (id 1) filled blue, both painted once.
    HWND RedWithBlueChild(RECT parent_rect, RECT child_rect) {
        HWND parent = TopLevel(parent_rect);
        FillOnPaint(parent, RGB(255, 0, 0));
        FillOnPaint(Child(parent, child_rect, 1), RGB(0, 0, 255));
        platform::control::PumpUntilIdle();
        return parent;
    }

    std::vector<RECT> painted;
};

TEST_F(PaintTest, InvalidationsCoalesceIntoOnePaintOfTheirUnion) {
    struct Case {
        const char* name;
        std::vector<std::optional<RECT>> invalidated;  // nullopt: the whole client area
        std::optional<RECT> expected;                  // nullopt: no paint at all
    } cases[] = {
        {"one rectangle", {RECT{5, 5, 10, 10}}, RECT{5, 5, 10, 10}},
        {"two apart", {RECT{0, 0, 10, 10}, RECT{20, 30, 25, 35}}, RECT{0, 0, 25, 35}},
        {"the whole", {RECT{1, 1, 2, 2}, std::nullopt}, RECT{0, 0, 100, 50}},
        {"cut to the client", {RECT{90, 40, 200, 200}}, RECT{90, 40, 100, 50}},
        {"outside only", {RECT{200, 200, 300, 300}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = TopLevel({0, 0, 100, 50});
        FillOnPaint(w, RGB(0, 0, 255));
        platform::control::PumpUntilIdle();
        painted.clear();
        log.clear();
        for (const auto& r : c.invalidated) InvalidateRect(w, r ? &*r : nullptr, FALSE);
        platform::control::PumpUntilIdle();
        if (c.expected) {
            ASSERT_EQ(painted.size(), 1u);
            EXPECT_TRUE(SameRect(painted[0], *c.expected));
        } else {
            EXPECT_TRUE(painted.empty());
        }
        DestroyWindow(w);
    }
}

TEST_F(PaintTest, EraseUsesTheClassBrushOnlyWhenAsked) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    ASSERT_TRUE(RegisterRecordingClass(red, u"Red"));
    HWND w = TopLevel({10, 10, 60, 60}, WS_POPUP | WS_VISIBLE, 0, u"Red");
    platform::control::PumpUntilIdle();
    EXPECT_EQ(platform::control::ScreenPixel(30, 30), OnScreen(RGB(255, 0, 0)))
        << "a new window is erased before its first paint";

    // Paint green over it through a window DC, then invalidate without and with erasing.
    HDC dc = GetDC(w);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 50, 50};
    FillRect(dc, &all, green);
    ReleaseDC(w, dc);
    log.clear();
    InvalidateRect(w, nullptr, FALSE);
    platform::control::PumpUntilIdle();
    EXPECT_EQ(Messages(w, {WM_ERASEBKGND, WM_PAINT}), std::vector<UINT>{WM_PAINT});
    EXPECT_EQ(platform::control::ScreenPixel(30, 30), OnScreen(RGB(0, 255, 0)));

    log.clear();
    RECT part{0, 0, 10, 10};
    InvalidateRect(w, &part, TRUE);
    platform::control::PumpUntilIdle();
    EXPECT_EQ(Messages(w, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}))
        << "erasing happens inside BeginPaint";
    EXPECT_EQ(platform::control::ScreenPixel(15, 15), OnScreen(RGB(255, 0, 0)));
    EXPECT_EQ(platform::control::ScreenPixel(25, 25), OnScreen(RGB(0, 255, 0)))
        << "the erase is clipped to the invalid rectangle";
    DestroyWindow(w);
    UnregisterClassW(u"Red", nullptr);
    DeleteObject(red);
    DeleteObject(green);
    EXPECT_EQ(platform::control::OpenDeviceContexts(), 0);
}

TEST_F(PaintTest, UpdateWindowPaintsBeforeItReturns) {
    HWND w = TopLevel({0, 0, 40, 40});
    FillOnPaint(w, RGB(0, 0, 255));
    platform::control::PumpUntilIdle();
    painted.clear();
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 1u);
    EXPECT_EQ(platform::control::PumpUntilIdle(), 0) << "nothing left for the loop";
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 1u) << "a valid window is not painted again";
}

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndChildrenStayOnTop) {
    HWND parent = RedWithBlueChild({0, 0, 100, 100}, {20, 20, 40, 40});
    HWND child = GetWindow(parent, GW_CHILD);
    EXPECT_EQ(platform::control::ScreenPixel(30, 30), OnScreen(RGB(0, 0, 255)));
    EXPECT_EQ(platform::control::ScreenPixel(10, 10), OnScreen(RGB(255, 0, 0)));

    // Repainting the parent over the child's place makes the child paint again, after it.
    log.clear();
    RECT over{25, 25, 35, 35};
    InvalidateRect(parent, &over, FALSE);
    platform::control::PumpUntilIdle();
    EXPECT_EQ(Messages(nullptr, {WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_PAINT}));
    EXPECT_EQ(Logged(WM_PAINT)[0].hwnd, parent);
    EXPECT_EQ(Logged(WM_PAINT)[1].hwnd, child);
    EXPECT_TRUE(SameRect(painted.back(), RECT{5, 5, 15, 15})) << "child's own coordinates";
    EXPECT_EQ(platform::control::ScreenPixel(30, 30), OnScreen(RGB(0, 0, 255)));
}

TEST_F(PaintTest, ChildDrawingIsClippedToItsParent) {
    HWND parent = TopLevel({0, 0, 100, 100});
    HWND box = Child(parent, {10, 10, 50, 50}, 1);
    HWND inner = Child(box, {30, 30, 80, 80}, 2);  // reaches past its parent's right and bottom
    FillOnPaint(parent, RGB(255, 0, 0));
    FillOnPaint(box, RGB(0, 255, 0));
    FillOnPaint(inner, RGB(0, 0, 255));
    platform::control::PumpUntilIdle();
    struct Case {
        POINT at;
        COLORREF expected;
    } cases[] = {{{45, 45}, RGB(0, 0, 255)},
                 {{55, 55}, RGB(255, 0, 0)},
                 {{35, 35}, RGB(0, 255, 0)},
                 {{5, 5}, RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(platform::control::ScreenPixel(c.at.x, c.at.y), OnScreen(c.expected));
    }
}

TEST_F(PaintTest, APaintHandlerThatDoesNotPaintIsNotAskedForever) {
    HWND w = TopLevel({0, 0, 20, 20});
    handlers[w] = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_PAINT) return 0;
        return std::nullopt;
    };
    platform::control::PumpUntilIdle();
    log.clear();
    InvalidateRect(w, nullptr, FALSE);
    platform::control::PumpUntilIdle();
    EXPECT_EQ(Messages(w, {WM_PAINT}).size(), 1u);
}

TEST_F(PaintTest, FramesAndCaptionsMoveTheClientArea) {
    struct Case {
        const char* name;
        DWORD style;
        RECT client;
        POINT origin;  // screen position of client (0, 0)
    } cases[] = {
        {"bare", WS_POPUP, {0, 0, 100, 80}, {20, 30}},
        {"border", WS_POPUP | WS_BORDER, {0, 0, 98, 78}, {21, 31}},
        {"caption", WS_POPUP | WS_CAPTION, {0, 0, 98, 78 - 18}, {21, 31 + 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = TopLevel({20, 30, 120, 110}, c.style | WS_VISIBLE);
        HWND child = Child(w, {5, 6, 10, 10}, 1);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_TRUE(SameRect(client, c.client));
        POINT p{0, 0};
        ClientToScreen(w, &p);
        EXPECT_EQ(p.x, c.origin.x);
        EXPECT_EQ(p.y, c.origin.y);
        RECT child_rect;
        GetWindowRect(child, &child_rect);
        EXPECT_TRUE(SameRect(
            child_rect, RECT{c.origin.x + 5, c.origin.y + 6, c.origin.x + 10, c.origin.y + 10}));
        POINT back{c.origin.x + 7, c.origin.y + 8};
        ScreenToClient(child, &back);
        EXPECT_EQ(back.x, 2);
        EXPECT_EQ(back.y, 2);
        DestroyWindow(w);
    }
}

TEST_F(PaintTest, MovingAndResizingRepaintsAndTellsTheWindow) {
    HWND panel = GetWindow(RedWithBlueChild({0, 0, 200, 200}, {0, 0, 10, 10}), GW_CHILD);
    log.clear();
    MoveWindow(panel, 0, 120, 240, 80, FALSE);
    auto sizes = Logged(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lparam), 240);
    EXPECT_EQ(HIWORD(sizes[0].lparam), 80);
    platform::control::PumpUntilIdle();
    EXPECT_EQ(platform::control::ScreenPixel(100, 150), OnScreen(RGB(0, 0, 255)));
    RECT client;
    GetClientRect(panel, &client);
    EXPECT_TRUE(SameRect(client, RECT{0, 0, 240, 80}));
}
