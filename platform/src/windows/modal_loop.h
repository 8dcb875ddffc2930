// A nested message loop for modal windows (message boxes here, dialogs in their own area).
#pragma once

#include <platform/window.h>

#include <functional>

namespace platform::windows {

// Runs GetMessageW / TranslateMessage / DispatchMessageW until `done` becomes true (checked
// before each wait). pre_dispatch, when given, sees each message first and returns true when it
// handled it (a dialog's keyboard navigation). Returns true when done was set; false when the
// loop ended otherwise: a WM_QUIT (posted again, so the outer loop ends too) or a wait that can
// never end (manual clock, no idle handler moving on).
bool RunModalLoop(const bool& done, const std::function<bool(MSG&)>& pre_dispatch = {});

}  // namespace platform::windows
