// Inside the dialogs area: the frame of a control's window procedure.
#pragma once

#include <platform/window.h>

#include <optional>

#include "state_table.h"

namespace platform::dialogs {

// A control's own messages: the result of one it handled, nothing to pass it on to
// DefWindowProcW.
template <class State>
using ControlHandler = std::optional<LRESULT> (*)(HWND, State&, UINT, WPARAM, LPARAM);

// The window procedure of a control with per-window state: the state is made on the first
// message and dropped after the handler saw WM_DESTROY; WM_PAINT goes to Paint, and
// WM_ERASEBKGND is left to it (a control paints its whole client area). Every other message goes
// to Handle first. Whatever the handler did, a control is repainted after WM_ENABLE (it looks
// enabled or disabled), and after WM_SETTEXT that it left to DefWindowProcW (which keeps the
// text the control shows). A state with a `font` (not owned) answers WM_GETFONT, and keeps the
// font of WM_SETFONT before the handler sees it (repainting when lParam asks).
template <class State, void (*Paint)(HWND, const State&), ControlHandler<State> Handle>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    StateTable<State>& table = StateTable<State>::Instance();
    State& state = table.Of(hwnd);
    constexpr bool keeps_font = requires {
        state.font;
    };
    if constexpr (keeps_font) {
        if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(state.font);
        if (msg == WM_SETFONT) state.font = reinterpret_cast<HFONT>(wparam);
    }
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;
    }
    const std::optional<LRESULT> handled = Handle(hwnd, state, msg, wparam, lparam);
    if constexpr (keeps_font) {
        if (msg == WM_SETFONT) {
            if (lparam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
    }
    switch (msg) {
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_DESTROY:
            table.Erase(hwnd);
            return 0;
    }
    if (handled) return *handled;
    const LRESULT result = DefWindowProcW(hwnd, msg, wparam, lparam);
    if (msg == WM_SETTEXT) InvalidateRect(hwnd, nullptr, TRUE);
    return result;
}

}  // namespace platform::dialogs
