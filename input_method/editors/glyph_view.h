// PaintGlyphView: the answer to WM_PAINT of the edit-symbol dialog (ViewFrame) and of the stroke
// editor (DrawFrame): the glyph held in StrokeBuffer, its start dot, and the frame.
#pragma once

#include <platform/wintypes.h>

void PaintGlyphView(HWND dialog, const RECT& frame);
