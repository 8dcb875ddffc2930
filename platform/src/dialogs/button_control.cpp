// BUTTON: a push button, clicked by a pen-down and pen-up inside it.
#include <platform/control/inspection.h>
#include <platform/dialog.h>
#include <platform/gdi.h>

#include <string>

#include "control_classes.h"
#include "control_paint.h"
#include "control_proc.h"

namespace platform::dialogs {
namespace {

struct ButtonState {
    bool tracking = false;  // the pen went down on the button and is still down
    bool inside = false;    // ... and is over it now
    HFONT font = nullptr;   // not owned
};

bool PointInClient(HWND hwnd, LPARAM lparam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) != 0;
}

void Paint(HWND hwnd, const ButtonState& state) {
    bool enabled = IsWindowEnabled(hwnd);
    bool pressed = state.tracking && state.inside;
    ControlPaint paint(hwnd, pressed ? kText : kDialogBackground);
    HDC dc = paint.dc();
    const RECT& client = paint.client();
    FrameSolid(dc, client, enabled ? kFrame : kGrayText);
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())));
    COLORREF colour = !enabled ? kGrayText : pressed ? kDialogBackground : kText;
    DrawLabel(dc, ControlFont(hwnd), text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour);
}

void Click(HWND hwnd) {
    // Drawn released before the command runs: it may open a modal dialog over this one.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    NotifyParent(hwnd, BN_CLICKED);
}

std::optional<LRESULT> Handle(HWND hwnd, ButtonState& state, UINT msg, WPARAM wparam,
                              LPARAM lparam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
            state.tracking = true;
            state.inside = true;
            SetCapture(hwnd);
            SetFocus(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_MOUSEMOVE:
            if (state.tracking && PointInClient(hwnd, lparam) != state.inside) {
                state.inside = !state.inside;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_LBUTTONUP: {
            bool clicked = state.tracking && PointInClient(hwnd, lparam);
            state.tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            if (clicked) {
                Click(hwnd);
            } else {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (state.tracking && reinterpret_cast<HWND>(lparam) != hwnd) {
                state.tracking = false;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_KEYUP:
            if (wparam == VK_SPACE) Click(hwnd);
            return 0;
        case WM_ENABLE:
            if (!wparam) state.tracking = false;
            return 0;
    }
    return std::nullopt;
}

}  // namespace

const WNDPROC ButtonProc = ControlProc<ButtonState, Paint, Handle>;

}  // namespace platform::dialogs
