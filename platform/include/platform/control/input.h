// Injected pen and key input, as the touch screen and the keys would deliver it. Callable from
// any thread; the messages are made when the UI thread's loop takes the input from the queue
// (the target window is found then), in the order injected.
#pragma once

#include <platform/wintypes.h>

#include <span>

namespace platform::control {

// Pen at a screen position (pixels). A move carries the high-resolution samples taken since the
// previous move, in screen coordinates times 4, oldest first; without samples the move's own
// position (times 4) is its one sample. Moves and an up without a pen down are ignored; a second
// down without an up first lifts the pen where it was.
PLATFORM_API void InjectPenDown(POINT screen);
PLATFORM_API void InjectPenMove(POINT screen, std::span<const POINT> samples = {});
PLATFORM_API void InjectPenUp(POINT screen);

// Keys and characters for the focus window (dropped when no window has the focus).
PLATFORM_API void InjectKeyDown(UINT virtual_key);
PLATFORM_API void InjectKeyUp(UINT virtual_key);
PLATFORM_API void InjectChar(WCHAR character);

}  // namespace platform::control
