// What is left open, area by area, so a test can check at its end that everything it opened was
// released. Each count is 0 on a fresh device. For tests only.
#pragma once

namespace platform::control {

// Windows: live windows, running timers, DCs from GetDC/GetWindowDC/BeginPaint not yet released.
int LiveWindows();
int LiveTimers();
int OpenWindowDCs();

}  // namespace platform::control
