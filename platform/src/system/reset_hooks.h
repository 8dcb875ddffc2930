// Inside the layer: how each area takes part in ResetDevice.
//
// An area registers its hook once, at static initialisation:
//     static const bool registered = (platform::RegisterResetHook(&ResetWindows, -10), true);
// ResetDevice runs the hooks in ascending order, those of one order in registration order, and
// then the system area's own parts: modules are unloaded after the windows that may call into
// them are gone, open keys and streams are forgotten and the registry is reloaded last.
#pragma once

namespace platform {

using ResetHook = void (*)();

void RegisterResetHook(ResetHook hook, int order = 0);
void RunResetHooks();

}  // namespace platform
