#include "panel/panel_window.h"

#include "panel/painting.h"
#include "panel/pen_input.h"

LRESULT CALLBACK PanelWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_TIMER:
            OnInkTimer();
            return 0;
        case WM_MOUSEMOVE:
            OnPenMove();
            return 0;
        case WM_LBUTTONDOWN:
            // The position's halves are taken as unsigned: 0 to 65535.
            OnPenDown(LONG(LOWORD(lparam)), LONG(HIWORD(lparam)));
            return 0;
        case WM_LBUTTONUP:
            OnPenUp();
            return 0;
        case WM_LBUTTONDBLCLK:
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wparam, lparam);
    }
}
