// A memory DC over a bitmap of its own, read back as a picture of one character per pixel, for
// drawing tests that state the pixels a row of operations must leave.
#pragma once

#include <platform/gdi.h>

#include <string>
#include <vector>

namespace gdi_test {

// Colours of the pictures: '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'x' the ink grey
// RGB(50, 50, 50), '?' anything else.
inline char Code(COLORREF c) {
    switch (c) {
        case RGB(255, 255, 255):
            return '.';
        case RGB(0, 0, 0):
            return '#';
        case RGB(255, 0, 0):
            return 'r';
        case RGB(0, 255, 0):
            return 'g';
        case RGB(0, 0, 255):
            return 'b';
        case RGB(50, 50, 50):
            return 'x';
        default:
            return '?';
    }
}

inline COLORREF Colour(char code) {
    switch (code) {
        case '#':
            return RGB(0, 0, 0);
        case 'r':
            return RGB(255, 0, 0);
        case 'g':
            return RGB(0, 255, 0);
        case 'b':
            return RGB(0, 0, 255);
        case 'x':
            return RGB(50, 50, 50);
        default:
            return RGB(255, 255, 255);
    }
}

// A straight line from (x0, y0) to (x1, y1), its end point left out, with the DC's pen.
inline void Line(HDC dc, int x0, int y0, int x1, int y1) {
    const POINT points[] = {{x0, y0}, {x1, y1}};
    Polyline(dc, points, 2);
}

class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

    // Rows of the picture, top to bottom.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) row += Code(GetPixel(dc_, x, y));
            rows.push_back(row);
        }
        return rows;
    }

    void Paint(const std::vector<std::string>& rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                SetPixel(dc_, x, y, Colour(rows[y][x]));
            }
        }
    }

  private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace gdi_test
