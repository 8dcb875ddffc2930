// Image lists' own state, for the drawing area's reset.
#pragma once

namespace platform::gdi {

// Forgets every image list (a fresh device).
void ResetImageLists();

}  // namespace platform::gdi
