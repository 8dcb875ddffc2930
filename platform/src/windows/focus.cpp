// Focus, capture, enabling and the foreground window.
#include <platform/control/inspection.h>
#include "window_calls.h"
#include "window_system.h"

using namespace platform::windows;

HWND SetCapture(HWND hwnd) {
    auto& system = System();
    HWND previous = system.capture;
    if (!Find(hwnd)) return previous;
    system.capture = hwnd;
    if (previous && previous != hwnd) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return previous;
}

BOOL ReleaseCapture() {
    auto& system = System();
    HWND previous = system.capture;
    system.capture = nullptr;
    if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return Find(System().capture) ? System().capture : nullptr;
}

HWND SetFocus(HWND hwnd) {
    auto& system = System();
    HWND previous = Find(system.focus) ? system.focus : nullptr;
    if (hwnd) {
        Window* w = Find(hwnd);
        if (!w || w->destroying || (w->style & WS_DISABLED)) return nullptr;
    }
    if (hwnd == previous) return previous;
    system.focus = hwnd;
    if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The old window may have moved the focus on while losing it; then that choice stands.
    if (hwnd && system.focus == hwnd) {
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    return Find(System().focus) ? System().focus : nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto& system = System();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool was_disabled = (w->style & WS_DISABLED) != 0;
    if (was_disabled == !enable) return was_disabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        Window* focus = Find(system.focus);
        if (focus && (focus == w || IsAncestor(w, focus))) SetFocus(nullptr);
        if (system.capture == hwnd) ReleaseCapture();
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    return Find(System().foreground) ? System().foreground : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) return FALSE;
    w = TopLevelOf(w);
    BringToFront(w);
    System().foreground = w->handle;
    return TRUE;
}
