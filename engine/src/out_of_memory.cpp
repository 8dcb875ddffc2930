#include "out_of_memory.h"

#include <platform/process.h>

namespace trov {

void out_of_memory() {
    platform::ExitOutOfMemory();
}

}  // namespace trov
