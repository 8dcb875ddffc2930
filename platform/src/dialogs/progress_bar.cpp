// msctls_progress32: a bar filled in proportion to its position within its range.
#include <platform/commctrl.h>
#include <platform/dialog.h>
#include <platform/gdi.h>

#include <algorithm>

#include "control_classes.h"
#include "control_paint.h"
#include "control_proc.h"

namespace platform::dialogs {
namespace {

struct ProgressState {
    int min = 0, max = 100, pos = 0, step = 10;
};

void Paint(HWND hwnd, const ProgressState& s) {
    ControlPaint paint(hwnd);
    HDC dc = paint.dc();
    const RECT& client = paint.client();
    if (s.max > s.min) {
        int width = static_cast<int>(static_cast<long long>(s.pos - s.min) * client.right /
                                     (s.max - s.min));
        FillSolid(dc, RECT{0, 0, width, client.bottom}, kHighlight);
    }
}

LRESULT Move(HWND hwnd, ProgressState& s, int pos) {
    int old = s.pos;
    s.pos = std::clamp(pos, s.min, s.max);
    if (s.pos != old) InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

std::optional<LRESULT> Handle(HWND hwnd, ProgressState& s, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case PBM_SETRANGE: {
            LRESULT old = MAKELONG(s.min, s.max);
            s.min = LOWORD(lparam);
            s.max = std::max<int>(s.min, HIWORD(lparam));
            Move(hwnd, s, s.pos);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case PBM_SETPOS:
            return Move(hwnd, s, static_cast<int>(wparam));
        case PBM_DELTAPOS:
            return Move(hwnd, s, s.pos + static_cast<int>(wparam));
        case PBM_SETSTEP: {
            int old = s.step;
            s.step = static_cast<int>(wparam);
            return old;
        }
        case PBM_STEPIT: {
            int next = s.pos + s.step;
            int span = s.max - s.min;
            // Past the end the bar starts again from the beginning, by what it went past.
            if (span > 0 && next > s.max) next = s.min + (next - s.max - 1) % span + 1;
            if (span > 0 && next < s.min) next = s.max - (s.min - next - 1) % span - 1;
            return Move(hwnd, s, next);
        }
        case PBM_GETPOS:
            return s.pos;
    }
    return std::nullopt;
}

}  // namespace

const WNDPROC ProgressBarProc = ControlProc<ProgressState, Paint, Handle>;

}  // namespace platform::dialogs
