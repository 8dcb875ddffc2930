// Inside the layer: the start of a desktop program, from which its journal counts the time.
#pragma once

#include <cstdint>

namespace platform::desktop {

// The clock (ms) when StartDesktopProgram ran; the device start time when it has not.
uint64_t ProgramStartTime();

}  // namespace platform::desktop
