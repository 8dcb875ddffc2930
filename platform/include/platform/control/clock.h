// Control of the clock behind the performance counter, the tick count, Sleep and the timers.
// For tests and the device program only. Now and the mode calls may come from any thread;
// AdvanceClock runs the loop, so it belongs to the UI thread.
//
// After ResetDevice the clock is manual and stands at StartTime: the device has been running a
// while, as a real one has, so a counter value of 0 lies far in the past.
#pragma once

#include <platform/wintypes.h>

#include <cstdint>

namespace platform::control {

// Milliseconds since the device started.
inline constexpr uint64_t StartTime = 60000;
PLATFORM_API uint64_t Now();

// Manual clock (the default): time moves only by AdvanceClock and Sleep.
PLATFORM_API void UseManualClock();
// Real time from now on, continuing from the current time (the device program).
PLATFORM_API void UseRealTimeClock();
PLATFORM_API bool ClockIsManual();

// Moves the manual clock forward by ms. Every timer that falls due on the way fires at its exact
// time, in time order: the clock stands at the due time, the timer's WM_TIMER is dispatched and
// the message loop runs until idle; a periodic timer fires once per period passed. At the end
// the clock stands at the old time + ms. Does nothing with the real-time clock.
PLATFORM_API void AdvanceClock(uint64_t ms);

}  // namespace platform::control
