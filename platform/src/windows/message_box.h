// Message boxes as the device reset needs them.
#pragma once

namespace platform::windows {

// Forgets the responder and the record of boxes shown.
void ResetMessageBoxes();

}  // namespace platform::windows
