// The input panel requests of SHSipPreference, for tests and the device program only.
#pragma once

#include <platform/shell.h>
#include <platform/wintypes.h>

#include <functional>
#include <vector>

namespace platform::control {

struct SipRequest {
    HWND window = nullptr;
    SIPSTATE state = SIP_UNCHANGED;
};

// The device shows or hides its input panel here; ResetDevice removes the handler.
using SipHandler = std::function<void(const SipRequest&)>;
PLATFORM_API void SetSipHandler(SipHandler handler);

// Every request since ResetDevice or ClearSipRequests, in order.
PLATFORM_API const std::vector<SipRequest>& SipRequests();
PLATFORM_API void ClearSipRequests();

}  // namespace platform::control
