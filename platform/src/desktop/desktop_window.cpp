// The desktop window and the A forms of the message loop.
#include <platform/control/desktop.h>
#include <platform/desktop.h>

#include "../windows/window_calls.h"

namespace {

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

HWND GetDesktopWindow() {
    // A hidden window covering the screen: owning a dialog needs a real window, and a hidden one
    // draws nothing. A device reset destroys it; the next call makes another.
    static HWND desktop = nullptr;
    if (IsWindow(desktop)) return desktop;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DesktopProc;
    wc.lpszClassName = u"#desktop";
    RegisterClassW(&wc);  // fails harmlessly when it is still registered
    desktop = CreateWindowExW(0, u"#desktop", u"", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    platform::control::JournalLine("GetDesktopWindow", "");
    return desktop;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max) {
    return GetMessageW(msg, hwnd, min, max);
}

LRESULT DispatchMessageA(const MSG* msg) {
    return DispatchMessageW(msg);
}
