// Timers as the window tree needs them.
#pragma once

#include <platform/window.h>

namespace platform::windows {

void KillTimersOf(HWND hwnd);
void ResetTimers();

}  // namespace platform::windows
