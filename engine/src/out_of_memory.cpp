#include "out_of_memory.h"

#include <platform/process.h>
#include <platform/window.h>

// Interim, while the windows area's message box is still on its way: a weak reference keeps
// every program that links the engine linkable meanwhile.
#pragma weak MessageBoxW

namespace trov {

void out_of_memory()
{
    if (&MessageBoxW != nullptr) {
        MessageBoxW(nullptr, u"out of memory", nullptr, MB_OK);
    }
    ExitProcess(1);
}

}  // namespace trov
