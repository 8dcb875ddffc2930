#include "control_paint.h"

#include <platform/gdi.h>
#include <platform/window.h>

#include "../windows/window_calls.h"

namespace platform::dialogs {

ControlPaint::ControlPaint(HWND hwnd, COLORREF background)
    : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {
    GetClientRect(hwnd, &client_);
    FillSolid(dc_, client_, background);
}

ControlPaint::~ControlPaint() {
    EndPaint(hwnd_, &paint_);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawLabel(HDC dc, HFONT font, const std::u16string& text, RECT rect, UINT format,
               COLORREF colour) {
    HGDIOBJ old_font = SelectObject(dc, font);
    COLORREF old_colour = SetTextColor(dc, colour);
    int old_mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_colour);
    SelectObject(dc, old_font);
}

SIZE MeasureText(HDC dc, HFONT font, const char16_t* text, int count) {
    HGDIOBJ old_font = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, count, &size);
    if (count == 0) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    SelectObject(dc, old_font);
    return size;
}

HFONT ControlFont(HWND control) {
    auto own = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (own) return own;
    HWND parent = GetParent(control);
    auto inherited =
        parent ? reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
    return inherited ? inherited : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

}  // namespace platform::dialogs
