// The pen's routing as the window tree needs it.
#pragma once

#include "window_system.h"

namespace platform::windows {

// The deepest visible window under a screen point. For the pen, a disabled child lets the
// point through to its parent and a disabled top-level window takes it (and drops it).
Window* HitTest(POINT screen, bool for_pen);
// Forgets a window that held the pen.
void PenWindowGone(HWND hwnd);
void ResetPen();

}  // namespace platform::windows
