// The debug output of OutputDebugStringW, for tests and the device program only.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::control {

// Every text given to OutputDebugStringW since the last reset, in order.
PLATFORM_API std::vector<std::u16string> DebugOutput();
PLATFORM_API void ClearDebugOutput();
// Also write each text to stderr (the default comes from VELOPIS_DEBUG_OUTPUT=1).
PLATFORM_API void SetDebugOutputToStderr(bool on);

}  // namespace platform::control
