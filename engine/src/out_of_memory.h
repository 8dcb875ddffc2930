// The out-of-memory rule: an allocation failure that has no error return shows the message box
// "out of memory" (no owner, the default caption, an OK button) and ends the process with exit
// status 1. The one place the engine calls the platform.
#pragma once

namespace trov {

[[noreturn]] void out_of_memory();

}  // namespace trov
