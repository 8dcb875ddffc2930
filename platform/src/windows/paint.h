// Surfaces and DCs of the painting code, for the screen and the device reset.
#pragma once

#include <memory>

#include "window_system.h"

namespace platform::windows {

// The bare screen behind all windows (GetDC(NULL) draws on it).
std::shared_ptr<gdi::Surface> BackgroundSurface();
// Releases every window DC still open.
void ReleaseWindowDCs();

}  // namespace platform::windows
