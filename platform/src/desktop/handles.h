// Inside the layer: the desktop's kernel objects (events, processes) behind HANDLE values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/wintypes.h"

namespace platform::desktop {

// Something a wait can end on.
class Waitable {
  public:
    virtual ~Waitable() = default;
    virtual bool Signalled() = 0;
    // A process: waited on in real time (it does not run on the manual clock).
    virtual bool IsProcess() const { return false; }
    // The clock time (ms) at which it will be signalled, when the layer knows it in advance.
    virtual std::optional<uint64_t> SignalTime() { return std::nullopt; }
};

HANDLE AddHandle(std::shared_ptr<Waitable> object);
std::shared_ptr<Waitable> FindHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);
void ForgetHandles();

}  // namespace platform::desktop
