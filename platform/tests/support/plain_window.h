// Plain windows for tests and benchmarks that play the text application or the input-panel
// host.
#pragma once

#include <platform/gdi.h>
#include <platform/window.h>

#include <string>

namespace velopis_test {

// A visible top-level window of a class of its own (registered on first use), white.
inline HWND CreatePlainWindow(LPCWSTR cls, WNDPROC proc, int x, int y, int width, int height) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
    return CreateWindowExW(0, cls, u"", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                           nullptr, nullptr, nullptr);
}

// What the text application's window was typed: every WM_CHAR that TextWindowProc got.
inline std::u16string& TypedText() {
    static std::u16string typed;
    return typed;
}

// The focused application: it keeps every character it is given.
inline LRESULT CALLBACK TextWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_CHAR) {
        TypedText().push_back(static_cast<char16_t>(wparam));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace velopis_test
