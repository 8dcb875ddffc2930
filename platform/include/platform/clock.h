// Time: the performance counter and Sleep read one clock.
//
// The clock counts from the device's start. Tests run it by hand (it moves only when the control
// interface advances it, see control/clock.h); the device runs it in real time. The counter's
// frequency is fixed at 1000000 per second, so one tick is a microsecond.
#pragma once

#include <platform/wintypes.h>

PLATFORM_API BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
PLATFORM_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// With the manual clock the time moves on by ms at once and nothing else happens (due timers are
// delivered by the next message loop); in real time the thread sleeps.
PLATFORM_API void Sleep(DWORD ms);
