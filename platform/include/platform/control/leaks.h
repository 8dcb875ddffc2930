// What the layer still holds open, for tests to check that every acquisition was released.
// Each area of the layer adds its own counts here. Counts start at 0 after ResetDevice.
#pragma once

#include <platform/wintypes.h>

namespace platform::control {

// Drawing.
// DCs open now: memory DCs not deleted and window/paint DCs not released.
PLATFORM_API int OpenDeviceContexts();
// DeleteDC calls that found an object other than the DC's own default still selected.
PLATFORM_API int SelectionsLeftAtDelete();
// Pens, brushes, fonts and bitmaps created and not deleted (stock objects excluded).
PLATFORM_API int LiveGdiObjects();
// Image lists created and not destroyed.
PLATFORM_API int LiveImageLists();

// System.
// Streams returned by _wfopen and not yet closed.
PLATFORM_API int OpenFileCount();
// Registry handles returned by RegOpenKeyExW or RegCreateKeyExW and not yet closed.
PLATFORM_API int OpenKeyCount();

// Windows: live windows and running window timers.
PLATFORM_API int LiveWindows();
PLATFORM_API int LiveTimers();

}  // namespace platform::control
