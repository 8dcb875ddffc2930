#include "out_of_memory.h"

#include <platform/process.h>
#include <platform/window.h>

namespace trov {

void out_of_memory() {
    MessageBoxW(nullptr, u"out of memory", nullptr, MB_OK);
    ExitProcess(1);
}

}  // namespace trov
