// Answers to message boxes and the record of every box shown. For tests and the device only, on
// the UI thread.
#pragma once

#include <platform/wintypes.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::control {

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT flags = 0;
    int answer = 0;  // what the call returned
};

// The responder gets the box (answer not yet set) and returns its answer (IDOK, IDYES, ...).
// With none installed (after ResetDevice, and on the device) boxes are real windows.
using MessageBoxResponder = std::function<int(const MessageBoxRecord&)>;
PLATFORM_API void SetMessageBoxResponder(MessageBoxResponder responder);

// Every box shown since ResetDevice or ClearMessageBoxes, in order, answered or real.
PLATFORM_API const std::vector<MessageBoxRecord>& MessageBoxes();
PLATFORM_API void ClearMessageBoxes();

}  // namespace platform::control
