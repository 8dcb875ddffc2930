// STATIC: a text label, left, centred or right aligned, wrapped at word breaks.
#include <platform/control/inspection.h>
#include <platform/dialog.h>
#include <platform/gdi.h>

#include <string>

#include "../windows/window_calls.h"
#include "control_classes.h"
#include "control_paint.h"
#include "control_proc.h"

namespace platform::dialogs {
namespace {

struct StaticState {};  // a label keeps nothing but its window text

std::u16string TextOf(HWND hwnd) {
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? n : 0);
    return text;
}

void Paint(HWND hwnd, const StaticState&) {
    ControlPaint paint(hwnd);
    HDC dc = paint.dc();
    const RECT& client = paint.client();
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    UINT format = DT_WORDBREAK;
    if ((style & 0x3) == SS_CENTER) format |= DT_CENTER;
    if ((style & 0x3) == SS_RIGHT) format |= DT_RIGHT;
    DrawLabel(dc, ControlFont(hwnd), TextOf(hwnd), client, format,
              IsWindowEnabled(hwnd) ? kText : kGrayText);
}

// A label is no target for the pen: what lands on it belongs to the dialog beneath, as on the
// platform, so a drawing may cross the labels.
LRESULT ForwardPen(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    HWND parent = GetParent(hwnd);
    if (!parent) return 0;
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ClientToScreen(hwnd, &p);
    ScreenToClient(parent, &p);
    return SendMessageW(parent, msg, wparam, MAKELPARAM(p.x, p.y));
}

std::optional<LRESULT> Handle(HWND hwnd, StaticState&, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return ForwardPen(hwnd, msg, wparam, lparam);
    }
    return std::nullopt;
}

}  // namespace

const WNDPROC StaticProc = ControlProc<StaticState, Paint, Handle>;

}  // namespace platform::dialogs
