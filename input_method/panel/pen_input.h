// The panel window's procedure: pen input into the ink and the two recognizers, the rule that
// joins a quick second stroke to the first, the ink timer, and painting.
#pragma once

#include <platform/windows.h>

LRESULT CALLBACK PanelWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

void OnPenDown(LONG x, LONG y);
void OnPenMove();
void OnPenUp();
void OnInkTimer();
