// Painting the panel window: the background from PanelBitmap (the half of the current view),
// and in the writing view the Punct mark, the language and case labels and the ink.
#pragma once

#include <platform/windows.h>

// Reads the settings (RefreshFromSettings: the delay, and the reload when IsNeedUpdate is set),
// then copies rect of the current view's half of PanelBitmap to dc.
void PaintBackground(HDC dc, const RECT& rect);
// Copies the whole current view to the window at once; labels, marks and ink wait for OnPaint.
void RedrawPanel();
// WM_PAINT.
void OnPaint();

// Marks the whole panel for painting when the message loop next runs dry.
void InvalidatePanel();
// Marks for painting the pixels that ink records from to to - 1 add to the picture: their
// segments, the one that joins them to the record before, and the start dot of record 0. The
// rest of the picture is unchanged, so only this area is painted again.
void InvalidateInk(int32_t from, int32_t to);

inline constexpr COLORREF InkColour = RGB(50, 50, 50);
inline constexpr int InkWidth = 3;
