// The panel window's procedure: pen messages to the pen input, the ink timer, painting.
#pragma once

#include <platform/windows.h>

LRESULT CALLBACK PanelWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
