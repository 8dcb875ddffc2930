// The pen's routing as the window tree needs it.
#pragma once

#include "window_system.h"

namespace platform::windows {

// The deepest visible window under a screen point that takes the pen: a disabled child lets the
// point through to its parent and a disabled top-level window takes it (and drops it).
Window* HitTest(POINT screen);
// Forgets a window that held the pen.
void PenWindowGone(HWND hwnd);
void ResetPen();

}  // namespace platform::windows
