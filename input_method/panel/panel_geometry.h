// The panel's geometry in client pixels. The window is PanelWidth by PanelHeight. The pen writes
// in the letters zone from x 0 and in the digits zone from DigitsZoneLeft (whose points reach the
// recognizers with that x subtracted), up to the key column at ButtonColumnLeft. The panel's
// bitmap holds the writing view over the keyboard view, KeyboardViewTop rows down.
#pragma once

#include <platform/wintypes.h>

inline constexpr LONG PanelWidth = 240;
inline constexpr LONG PanelHeight = 80;
inline constexpr LONG DigitsZoneLeft = 102;
inline constexpr LONG ButtonColumnLeft = 201;
inline constexpr LONG KeyboardViewTop = PanelHeight;
