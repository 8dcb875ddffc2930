// The drawing area's part of ResetDevice: no DC, object or image list survives but the stock ones.
#include "../system/reset_hooks.h"
#include "image_lists.h"
#include "objects.h"

namespace platform::gdi {
namespace {

void ResetDrawing() {
    ResetImageLists();
    ResetObjects();
}

// After the windows (order -10), whose paint DCs go first.
const bool registered = (RegisterResetHook(&ResetDrawing, -5), true);

}  // namespace
}  // namespace platform::gdi
