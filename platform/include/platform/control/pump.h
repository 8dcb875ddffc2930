// Running the message loop from outside product code: tests and the device program.
#pragma once

#include <platform/wintypes.h>

#include <functional>

namespace platform::control {

// Dispatches everything that can be delivered now: posted messages and input, paints and due
// timers, until none is left. A WM_QUIT stays queued for the program's own loop. Returns the
// number of messages dispatched.
PLATFORM_API int PumpUntilIdle();

// The device's loop: it waits for each message, translates and dispatches it, until WM_QUIT;
// returns its exit code.
PLATFORM_API int RunMessageLoop();

// Runs fn on the UI thread inside its message loop, between messages. Callable from any thread
// (the device's server thread uses it to read the screen or act on windows; PostToUiThread of
// PostQuitMessage ends RunMessageLoop).
PLATFORM_API void PostToUiThread(std::function<void()> fn);

// With the manual clock, a loop that would wait (GetMessageA, a modal dialog, a message box
// without responder) calls the idle handler instead: it returns true after doing something that
// may let the loop go on (inject pen input, advance the clock, post a message); false (or no
// handler) ends the wait: GetMessageA returns -1 and modal loops give up. An empty function
// removes the handler. ResetDevice removes it.
PLATFORM_API void SetIdleHandler(std::function<bool()> handler);

}  // namespace platform::control
