// The default handling of messages, and the frame and caption the layer draws.
#include <platform/gdi.h>

#include <algorithm>
#include <cstring>

#include "../gdi/gdi_calls.h"
#include "window_calls.h"
#include "window_system.h"

using namespace platform::windows;

namespace {

void DrawFrame(HWND hwnd, Window* w) {
    int border = FrameBorder(w->style);
    if (!border) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    FrameRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (int caption = FrameCaption(w->style)) {
        RECT bar{border, border, whole.right - border, border + caption};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        SetBkMode(dc, TRANSPARENT);
        RECT text = bar;
        text.left += 4;
        DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ReleaseDC(hwnd, dc);
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_ERASEBKGND: {
            HBRUSH brush = w->window_class->background;
            if (!brush || !wparam) return 0;
            RECT client{0, 0, ClientWidth(w), ClientHeight(w)};
            FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
            return 1;
        }
        case WM_NCPAINT:
            DrawFrame(hwnd, w);
            return 0;
        case WM_SETTEXT: {
            auto text = reinterpret_cast<LPCWSTR>(lparam);
            w->text = text ? text : u"";
            if (FrameCaption(w->style)) w->frame_pending = true;
            return TRUE;
        }
        case WM_GETTEXT: {
            auto buffer = reinterpret_cast<LPWSTR>(lparam);
            if (!buffer || wparam == 0) return 0;
            size_t n = std::min<size_t>(w->text.size(), wparam - 1);
            std::memcpy(buffer, w->text.data(), n * sizeof(WCHAR));
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        default:
            return 0;
    }
}
