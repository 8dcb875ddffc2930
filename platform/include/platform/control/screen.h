// The 240 by 320 screen: the visible top-level windows' pixels composed in z-order over the
// background. For tests and the device program only; on the UI thread (other threads go
// through PostToUiThread).
#pragma once

#include <platform/wintypes.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::control {

inline constexpr int ScreenWidth = 240;
inline constexpr int ScreenHeight = 320;
// The bare screen where no window lies.
inline constexpr uint32_t ScreenBackground = 0x000000;

// Row-major pixels 0x00RRGGBB, ScreenWidth * ScreenHeight of them, composed now.
PLATFORM_API std::vector<uint32_t> ScreenPixels();
// One pixel of the composed screen; ScreenBackground outside it.
PLATFORM_API uint32_t ScreenPixel(int x, int y);
// The composed screen as PNG bytes, or written to a host file (false when it cannot be written).
PLATFORM_API std::vector<uint8_t> ScreenPng();
PLATFORM_API bool SaveScreenPng(const std::string& host_path);

// The cursor last set with SetCursor (NULL after ResetDevice).
PLATFORM_API HCURSOR CurrentCursor();

}  // namespace platform::control
