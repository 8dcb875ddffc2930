// A visible top-level window of a class of its own, white, for tests and benchmarks that play
// the text application or the input-panel host. The class is registered on first use.
#pragma once

#include <platform/gdi.h>
#include <platform/window.h>

namespace velopis_test {

inline HWND CreatePlainWindow(LPCWSTR cls, WNDPROC proc, int x, int y, int width, int height) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
    return CreateWindowExW(0, cls, u"", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                           nullptr, nullptr, nullptr);
}

}  // namespace velopis_test
