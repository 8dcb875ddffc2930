// The dialog font and the dialog units it defines.
#pragma once

#include <platform/wintypes.h>

#include <string>

namespace platform::dialogs {

// The handheld's screen resolution, by which point sizes become pixels.
inline constexpr int kScreenDpi = 96;

// A new font for a template's FONT statement; the caller deletes it.
HFONT CreateDialogFont(int point_size, const std::u16string& face);

// Pixels per 4 horizontal and per 8 vertical dialog units: the font's average width of the 52
// Latin letters (rounded) and its cell height.
SIZE DialogBaseUnits(HFONT font);

}  // namespace platform::dialogs
