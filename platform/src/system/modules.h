// Inside the layer: the modules loaded through LoadLibraryW.
#pragma once

#include <cstdint>

namespace platform {

// Calls DllMain with DLL_PROCESS_DETACH for every module still loaded, the last loaded first,
// and forgets them; with unmap they are also closed (a device reset), without it they stay
// mapped (the process is ending).
void UnloadAllModules(bool unmap);
inline void DetachAllModules() {
    UnloadAllModules(false);
}

// The address a shared object (or the program) is mapped at, found from any address inside it;
// 0 when the address belongs to none.
uintptr_t ModuleBaseOf(const void* address);
// The program's own base.
uintptr_t ProgramBase();

}  // namespace platform
