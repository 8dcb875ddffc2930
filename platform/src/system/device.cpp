// ResetDevice: every area's hook first (windows go before the modules whose code they may
// call), then this area's own state, the registry last so that it reflects the new root.
#include "platform/control/device.h"

#include "atomic_file.h"
#include "device_paths.h"
#include "modules.h"
#include "platform/control/debug_output.h"
#include "registry_tree.h"
#include "reset_hooks.h"
#include "stream.h"

namespace platform::control {

void ResetDevice(const std::filesystem::path& root) {
    SetDeviceRoot(root);
    RunResetHooks();
    UnloadAllModules(true);
    ForgetOpenStreams();
    registry::ForgetOpenKeys();
    ClearDebugOutput();
    registry::LoadFromDevice();
}

void RemoveLeftoverTemporaries() {
    platform::RemoveLeftoverTemporaries(DeviceRoot());
}

}  // namespace platform::control
