// Pixels, lines, rectangles and ellipses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "painter.h"

using namespace platform::gdi;

namespace {

// Cuts a long segment to the (widened) clip, Liang-Barsky. Short segments are walked whole so
// that their pixels never depend on the clip; only absurdly long ones are cut.
bool CutLongSegment(const Painter::Range& r, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
    if (std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) <= 65536) return true;
    double t0 = 0, t1 = 1, dx = double(x1 - x0), dy = double(y1 - y0);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x0 - r.left), double(r.right - x0), double(y0 - r.top),
                         double(r.bottom - y0)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    int64_t nx0 = x0 + std::llround(t0 * dx), ny0 = y0 + std::llround(t0 * dy);
    x1 = x0 + std::llround(t1 * dx);
    y1 = y0 + std::llround(t1 * dy);
    x0 = nx0;
    y0 = ny0;
    return true;
}

// Bresenham from (x0, y0) towards (x1, y1), leaving out the end point.
void Line(Painter& painter, const Pen& pen, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (pen.null() || painter.Empty()) return;
    Painter::Range range = painter.LogicalClip(pen.width + 1);
    if (std::max(x0, x1) < range.left || std::min(x0, x1) >= range.right ||
        std::max(y0, y1) < range.top || std::min(y0, y1) >= range.bottom) {
        return;
    }
    if (!CutLongSegment(range, x0, y0, x1, y1)) return;
    int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        painter.Stamp(x0, y0, pen);
        int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Normalise(int& left, int& top, int& right, int& bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

}  // namespace

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    Dc* dc = FindDc(handle);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    uint32_t* pixel = painter.At(x, y);
    if (!pixel) return CLR_INVALID;
    *pixel = ToRgb(colour);
    return ToColorref(*pixel);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    Dc* dc = FindDc(handle);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    uint32_t* pixel = painter.At(x, y);
    return pixel ? ToColorref(*pixel) : CLR_INVALID;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    Dc* dc = FindDc(handle);
    if (!dc || !points || count < 2) return FALSE;
    Painter painter(*dc);
    const Pen& pen = DcPen(*dc);
    for (int i = 1; i < count; ++i) {
        Line(painter, pen, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(handle);
    if (!dc) return FALSE;
    Normalise(left, top, right, bottom);
    if (left == right || top == bottom) return TRUE;
    Painter painter(*dc);
    const Brush& brush = DcBrush(*dc);
    if (!brush.null) painter.Fill(left, top, right, bottom, brush.rgb);
    const Pen& pen = DcPen(*dc);
    if (pen.null() || painter.Empty()) return TRUE;
    Painter::Range range = painter.LogicalClip(pen.width);
    for (int64_t x = std::max<int64_t>(left, range.left); x < std::min<int64_t>(right, range.right);
         ++x) {
        painter.Stamp(x, top, pen);
        painter.Stamp(x, bottom - 1, pen);
    }
    for (int64_t y = std::max<int64_t>(top, range.top); y < std::min<int64_t>(bottom, range.bottom);
         ++y) {
        painter.Stamp(left, y, pen);
        painter.Stamp(right - 1, y, pen);
    }
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(handle);
    if (!dc) return FALSE;
    Normalise(left, top, right, bottom);
    if (left == right || top == bottom) return TRUE;
    // Boxes beyond this would overflow the exact test below; nothing drawn on the screen is
    // anywhere near it.
    constexpr int64_t kLargest = int64_t{1} << 24;
    if (int64_t{right} - left > kLargest || int64_t{bottom} - top > kLargest) return FALSE;
    Painter painter(*dc);
    // A pixel is inside when its centre lies in the inscribed ellipse; in doubled coordinates
    // about the box's centre that is dx^2 * h^2 + dy^2 * w^2 <= w^2 * h^2, exact in integers.
    const int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
    auto inside = [&](int64_t x, int64_t y) {
        if (x < left || x >= right || y < top || y >= bottom) return false;
        __int128 dx = 2 * x + 1 - left - right, dy = 2 * y + 1 - top - bottom;
        return dx * dx * h * h + dy * dy * w * w <= __int128{w} * w * h * h;
    };
    const Brush& brush = DcBrush(*dc);
    const Pen& pen = DcPen(*dc);
    if (painter.Empty()) return TRUE;
    Painter::Range range = painter.LogicalClip(pen.width);
    const int64_t x_from = std::max<int64_t>(left, range.left);
    const int64_t x_to = std::min<int64_t>(right, range.right);
    const int64_t y_from = std::max<int64_t>(top, range.top);
    const int64_t y_to = std::min<int64_t>(bottom, range.bottom);
    for (int64_t y = y_from; y < y_to; ++y) {
        for (int64_t x = x_from; x < x_to; ++x) {
            if (inside(x, y) && !brush.null) painter.Plot(x, y, brush.rgb);
        }
    }
    if (pen.null()) return TRUE;
    for (int64_t y = y_from; y < y_to; ++y) {
        for (int64_t x = x_from; x < x_to; ++x) {
            if (!inside(x, y)) continue;
            if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) {
                painter.Stamp(x, y, pen);
            }
        }
    }
    return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush_handle) {
    Dc* dc = FindDc(handle);
    const Brush* brush = Find<Brush>(brush_handle);
    if (!dc || !rect || !brush) return 0;
    if (brush->null) return 1;
    Painter painter(*dc);
    painter.Fill(rect->left, rect->top, rect->right, rect->bottom, brush->rgb);
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush_handle) {
    Dc* dc = FindDc(handle);
    const Brush* brush = Find<Brush>(brush_handle);
    if (!dc || !rect || !brush) return 0;
    if (brush->null || rect->left >= rect->right || rect->top >= rect->bottom) return 1;
    Painter painter(*dc);
    const RECT& r = *rect;
    painter.Fill(r.left, r.top, r.right, r.top + 1, brush->rgb);
    painter.Fill(r.left, r.bottom - 1, r.right, r.bottom, brush->rgb);
    painter.Fill(r.left, r.top, r.left + 1, r.bottom, brush->rgb);
    painter.Fill(r.right - 1, r.top, r.right, r.bottom, brush->rgb);
    return 1;
}
