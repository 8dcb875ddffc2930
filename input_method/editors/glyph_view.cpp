#include "editors/glyph_view.h"

#include <platform/gdi.h>
#include <platform/window.h>

#include <vector>

#include "editors/stroke_buffer.h"

namespace {

constexpr COLORREF InkColour = RGB(50, 50, 50);

bool EndsView(const GlyphEntry& e) {
    return e.x == -1 || e.y == -1;
}

// Here only the full mark (-2, -2) parts two runs; an entry with x -2 and another y is ink.
bool BreaksRun(const GlyphEntry& e) {
    return e == GlyphSeparator;
}

void DrawRun(HDC dc, std::vector<POINT>& run) {
    if (!run.empty()) Polyline(dc, run.data(), static_cast<int>(run.size()));
    run.clear();
}

}  // namespace

void PaintGlyphView(HWND dialog, const RECT& frame) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(dialog, &paint);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 3, InkColour);
    HGDIOBJ old_pen = SelectObject(dc, pen);

    if (StrokeBuffer && DrawEnd != StrokeBuffer) {
        // Bounded by the buffer as well as by the end mark: a drawing never reads past it.
        std::vector<POINT> run;
        for (int i = 0; i < GlyphCapacity && !EndsView(StrokeBuffer[i]); ++i) {
            if (BreaksRun(StrokeBuffer[i])) {
                DrawRun(dc, run);
            } else {
                run.push_back(POINT{StrokeBuffer[i].x, StrokeBuffer[i].y});
            }
        }
        DrawRun(dc, run);
        const GlyphEntry first = StrokeBuffer[0];
        if (!EndsView(first) && !BreaksRun(first)) {
            // The dot is the brush alone, so it stays inside its 5 by 5 box.
            SetPixel(dc, first.x, first.y, InkColour);
            HGDIOBJ ink = SelectObject(dc, GetStockObject(NULL_PEN));
            Ellipse(dc, first.x - 2, first.y - 2, first.x + 3, first.y + 3);
            SelectObject(dc, ink);
        }
    }

    const POINT corners[5] = {{frame.left, frame.top},
                              {frame.right, frame.top},
                              {frame.right, frame.bottom},
                              {frame.left, frame.bottom},
                              {frame.left, frame.top}};
    Polyline(dc, corners, 5);

    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    EndPaint(dialog, &paint);
    DeleteObject(pen);
}
