#include "out_of_memory.h"

#include <platform/process.h>
#include <platform/window.h>

#include <cstdlib>

// Interim, while the platform layer's definitions of these two calls are still on their way:
// weak references keep every program that links the engine linkable meanwhile.
#pragma weak MessageBoxW
#pragma weak ExitProcess

namespace trov {

void out_of_memory() {
    if (&MessageBoxW != nullptr) {
        MessageBoxW(nullptr, u"out of memory", nullptr, MB_OK);
    }
    if (&ExitProcess != nullptr) {
        ExitProcess(1);
    }
    std::_Exit(1);
}

}  // namespace trov
