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
void InjectPenDown(POINT screen);
void InjectPenMove(POINT screen, std::span<const POINT> samples = {});
void InjectPenUp(POINT screen);

// Keys and characters for the focus window (dropped when no window has the focus).
void InjectKeyDown(UINT virtual_key);
void InjectKeyUp(UINT virtual_key);
void InjectChar(WCHAR character);

}  // namespace platform::control
