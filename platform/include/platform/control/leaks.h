// What is still open, for tests and the device program only: a test checks that what it opened
// through the platform calls was released. Each area of the layer adds its counts here.
#pragma once

#include "platform/wintypes.h"

namespace platform::control {

// Streams returned by _wfopen and not yet closed.
PLATFORM_API int OpenFileCount();
// Registry handles returned by RegOpenKeyExW or RegCreateKeyExW and not yet closed.
PLATFORM_API int OpenKeyCount();

}  // namespace platform::control
