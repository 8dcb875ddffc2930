// The windows area's part of ResetDevice: no windows, classes, timers, queued input, message-box
// answers or open window DCs; the manual clock at its start time.
#include "../system/reset_hooks.h"
#include "clock_state.h"
#include "message_box.h"
#include "message_queue.h"
#include "paint.h"
#include "pen.h"
#include "timers.h"
#include "window_system.h"

namespace platform::windows {
namespace {

void ResetWindows() {
    // The windows go first and properly, so that their procedures (in modules the reset
    // unloads later) see WM_DESTROY; the rest is simply forgotten.
    ResetWindowTree();
    ReleaseWindowDCs();
    ResetTimers();
    ResetQueue();
    ResetPen();
    ResetMessageBoxes();
    ResetClock();
}

const bool registered = (RegisterResetHook(&ResetWindows, -10), true);

}  // namespace
}  // namespace platform::windows
