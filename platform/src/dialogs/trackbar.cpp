// msctls_trackbar32: a horizontal slider whose thumb the pen drags.
#include <platform/control/inspection.h>
#include <platform/commctrl.h>
#include <platform/dialog.h>
#include <platform/gdi.h>

#include <algorithm>

#include "../windows/window_calls.h"
#include "control_classes.h"
#include "control_paint.h"
#include "control_proc.h"

namespace platform::dialogs {
namespace {

constexpr int kThumbWidth = 11;

struct TrackbarState {
    LONG min = 0, max = 100, pos = 0;
    bool dragging = false;
};

// The thumb's centre runs from channel_left to channel_right.
void Channel(HWND hwnd, int& left, int& right) {
    RECT client{};
    GetClientRect(hwnd, &client);
    left = kThumbWidth / 2 + 1;
    right = std::max<int>(left, client.right - kThumbWidth / 2 - 2);
}

int PositionToX(HWND hwnd, const TrackbarState& s) {
    int left, right;
    Channel(hwnd, left, right);
    if (s.max <= s.min) return left;
    return left + static_cast<int>((static_cast<long long>(s.pos - s.min) * (right - left) +
                                    (s.max - s.min) / 2) /
                                   (s.max - s.min));
}

LONG XToPosition(HWND hwnd, const TrackbarState& s, int x) {
    int left, right;
    Channel(hwnd, left, right);
    if (right <= left) return s.min;
    x = std::clamp(x, left, right);
    return s.min + static_cast<LONG>(
                       (static_cast<long long>(x - left) * (s.max - s.min) + (right - left) / 2) /
                       (right - left));
}

void Paint(HWND hwnd, const TrackbarState& s) {
    ControlPaint paint(hwnd);
    HDC dc = paint.dc();
    const RECT& client = paint.client();
    int left, right;
    Channel(hwnd, left, right);
    int middle = client.bottom / 2;
    bool enabled = IsWindowEnabled(hwnd);
    RECT channel{left - 1, middle - 2, right + 2, middle + 2};
    FillSolid(dc, channel, kDialogBackground);
    FrameSolid(dc, channel, enabled ? kFrame : kGrayText);
    int x = PositionToX(hwnd, s);
    RECT thumb{x - kThumbWidth / 2, 1, x + kThumbWidth / 2 + 1, client.bottom - 1};
    FillSolid(dc, thumb, s.dragging ? kText : kFace);
    FrameSolid(dc, thumb, enabled ? kFrame : kGrayText);
}

void SetPosition(HWND hwnd, TrackbarState& s, LONG_PTR pos, bool redraw) {
    LONG clamped = static_cast<LONG>(std::clamp<LONG_PTR>(pos, s.min, s.max));
    if (clamped == s.pos) return;
    s.pos = clamped;
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, const TrackbarState& s, WORD code) {
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(code, s.pos), reinterpret_cast<LPARAM>(hwnd));
}

std::optional<LRESULT> Handle(HWND hwnd, TrackbarState& s, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case TBM_GETPOS:
            return s.pos;
        case TBM_GETRANGEMIN:
            return s.min;
        case TBM_GETRANGEMAX:
            return s.max;
        case TBM_SETPOS:
            SetPosition(hwnd, s, lparam, wparam != 0);
            return 0;
        case TBM_SETRANGE:
        case TBM_SETRANGEMIN:
        case TBM_SETRANGEMAX:
            if (msg == TBM_SETRANGE) {
                s.min = static_cast<SHORT>(LOWORD(lparam));
                s.max = static_cast<SHORT>(HIWORD(lparam));
            } else if (msg == TBM_SETRANGEMIN) {
                s.min = static_cast<LONG>(lparam);
            } else {
                s.max = static_cast<LONG>(lparam);
            }
            if (s.max < s.min) s.max = s.min;
            s.pos = std::clamp(s.pos, s.min, s.max);
            if (wparam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
            s.dragging = true;
            SetCapture(hwnd);
            SetFocus(hwnd);
            SetPosition(hwnd, s, XToPosition(hwnd, s, GET_X_LPARAM(lparam)), true);
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, s, TB_THUMBTRACK);
            return 0;
        case WM_MOUSEMOVE:
            if (s.dragging) {
                LONG before = s.pos;
                SetPosition(hwnd, s, XToPosition(hwnd, s, GET_X_LPARAM(lparam)), true);
                if (s.pos != before) Notify(hwnd, s, TB_THUMBTRACK);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s.dragging) {
                s.dragging = false;
                if (GetCapture() == hwnd) ReleaseCapture();
                InvalidateRect(hwnd, nullptr, TRUE);
                Notify(hwnd, s, TB_ENDTRACK);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (s.dragging && reinterpret_cast<HWND>(lparam) != hwnd) {
                s.dragging = false;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_LEFT || wparam == VK_RIGHT) {
                SetPosition(hwnd, s, s.pos + (wparam == VK_LEFT ? -1 : 1), true);
                Notify(hwnd, s, TB_ENDTRACK);
            }
            return 0;
    }
    return std::nullopt;
}

}  // namespace

const WNDPROC TrackbarProc = ControlProc<TrackbarState, Paint, Handle>;

}  // namespace platform::dialogs
