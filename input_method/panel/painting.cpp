#include "panel/painting.h"

#include <algorithm>
#include <limits>

#include "panel/ink.h"
#include "panel/panel_geometry.h"
#include "panel/panel_state.h"
#include "panel/recognizer_refresh.h"
#include "settings/charsets.h"

namespace {

constexpr LPCWSTR LabelTable[6] = {u"abc", u"Abc", u"ABC", u"абв", u"Абв", u"АБВ"};

int SourceY(LONG y) {
    return y + (PanelState.PanelView == KeyboardView ? KeyboardViewTop : 0);
}

// The mark of a pending Punct character: a black square ring around a grey centre. Squares keep
// it apart from the round start dot of the ink.
void DrawPunctIndicator(HDC dc) {
    Rectangle(dc, 10, 30, 30, 50);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, 14, 34, 26, 46);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
}

void DrawLanguageLabel(HDC dc) {
    RECT box = {204, 63, 222, 83};
    DrawTextW(dc, PanelState.InputLanguage == 0 ? u"La" : u"Ru", -1, &box, DT_CENTER);
}

void DrawCaseLabel(HDC dc) {
    RECT box;
    GetClientRect(PanelState.PanelWindow, &box);
    box.left += 2;
    box.top += 2;
    const int index = PanelState.InputLanguage * 3 + PanelState.CaseMode;
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    if (index >= 0 && index < 6) DrawTextW(dc, LabelTable[index], -1, &box, DT_SINGLELINE);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
}

constexpr LONG StartDotRadius = 2;

// A stroke's start: the centre pixel and a filled circle around it.
void DrawStartDot(HDC dc, const POINT& at) {
    SetPixel(dc, at.x, at.y, InkColour);
    Ellipse(dc, at.x - StartDotRadius, at.y - StartDotRadius, at.x + StartDotRadius,
            at.y + StartDotRadius);
}

void DrawInk(HDC dc) {
    PanelStateRecord& p = PanelState;
    const POINT* ink = p.InkBuffer;
    int start = 0, i = 0;
    for (; i < InkBufferSize && ink[i].x != GlyphEndMark && ink[i].y != GlyphEndMark; ++i) {
        if (i == 0 && !p.ShowLaterStrokesOnly) DrawStartDot(dc, ink[0]);
        if (ink[i].x == GlyphSeparatorMark && ink[i].y == GlyphSeparatorMark) {
            if (p.ShowLaterStrokesOnly) {
                p.ShowLaterStrokesOnly = false;
                if (i + 1 < InkBufferSize) DrawStartDot(dc, ink[i + 1]);
            } else if (i > start) {
                Polyline(dc, ink + start, i - start);
            }
            start = i + 1;
        }
    }
    if (i > start) Polyline(dc, ink + start, i - start);
}

}  // namespace

void PaintBackground(HDC dc, const RECT& rect) {
    RefreshFromSettings();
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
           PanelState.MemoryDC, rect.left, SourceY(rect.top), SRCCOPY);
}

void RedrawPanel() {
    RECT client;
    GetClientRect(PanelState.PanelWindow, &client);
    HDC dc = GetDC(PanelState.PanelWindow);
    PaintBackground(dc, client);
    ReleaseDC(PanelState.PanelWindow, dc);
}

void OnPaint() {
    PanelStateRecord& p = PanelState;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(p.PanelWindow, &ps);
    PaintBackground(dc, ps.rcPaint);
    if (p.PanelView == WritingView) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        if (p.CurrentCharset == Punct) DrawPunctIndicator(dc);
        DrawLanguageLabel(dc);
        // The pen lives for one paint, so no GDI object outlives the window's paint.
        HPEN inkPen = CreatePen(PS_SOLID, InkWidth, InkColour);
        HGDIOBJ oldPen = SelectObject(dc, inkPen);
        if (p.InkPos != 0) DrawInk(dc);
        DrawCaseLabel(dc);
        SelectObject(dc, oldPen);
        DeleteObject(inkPen);
        SelectObject(dc, oldBrush);
    }
    EndPaint(p.PanelWindow, &ps);
}

void InvalidatePanel() {
    InvalidateRect(PanelState.PanelWindow, nullptr, TRUE);
}

void InvalidateInk(int32_t from, int32_t to) {
    const POINT* ink = PanelState.InkBuffer;
    constexpr LONG most = std::numeric_limits<LONG>::max(),
                   least = std::numeric_limits<LONG>::min();
    RECT box = {most, most, least, least};
    for (int32_t i = std::max(from - 1, 0); i < std::min(to, InkBufferSize); ++i) {
        if (ink[i].x < 0 || ink[i].y < 0) continue;  // a mark; stored points are never negative
        box = {std::min(box.left, ink[i].x), std::min(box.top, ink[i].y),
               std::max(box.right, ink[i].x), std::max(box.bottom, ink[i].y)};
    }
    if (box.left > box.right) return;
    // The pen reaches half its width either side of a line, and of the start dot's outline.
    constexpr LONG reach = StartDotRadius + InkWidth / 2;
    box = {box.left - reach, box.top - reach, box.right + reach + 1, box.bottom + reach + 1};
    InvalidateRect(PanelState.PanelWindow, &box, TRUE);
}

void Repaint() {
    InvalidatePanel();
    UpdateWindow(PanelState.PanelWindow);
}
