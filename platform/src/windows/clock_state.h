// The one clock behind the counter, the tick count, Sleep and the timers. Thread-safe.
#pragma once

#include <cstdint>

namespace platform::windows {

uint64_t NowMicros();
void ResetClock();  // manual, at the start time

}  // namespace platform::windows
