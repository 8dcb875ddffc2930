// The panel's artwork, drawn from its geometry: the panel bitmap (both views) and the host's two
// images. Each function throws std::runtime_error when a label has no glyph in the font.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

Canvas DrawPanelBitmap(const std::string& font_path);  // 240 x 160: writing view over keyboard
Canvas DrawWideImage();                                // 32 x 16, mask colour Silver
Canvas DrawNarrowImage();                              // 16 x 16, mask colour Silver

}  // namespace art
