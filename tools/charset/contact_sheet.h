// A contact sheet of the drawings of a glyph set: one cell per drawing, in list order, row by row.
#pragma once

#include <gdi/surface.h>

#include "glyphs/glyph_set.h"

namespace charset_tool {

inline constexpr int SheetCellWidth = 112;
inline constexpr int SheetCellHeight = 100;
inline constexpr int SheetFrameLeft = 5;  // the glyph frame (102 by 80) within a cell
inline constexpr int SheetFrameTop = 18;
inline constexpr int SheetFrameWidth = 102;
inline constexpr int SheetFrameHeight = 80;
inline constexpr COLORREF SheetInkColour = RGB(0, 0, 0);
inline constexpr COLORREF SheetStartColour = RGB(220, 0, 0);
inline constexpr COLORREF SheetFrameColour = RGB(200, 200, 200);

// Each cell holds the label "<symbol> #<number>" above the glyph frame; the drawing is drawn in
// glyphs-file coordinates from the frame's corner (a drawing larger than the frame, or reaching
// left of or above it, is scaled and moved to fit), its pen strokes as lines, and its first point
// marked with a red dot. An empty set gives one empty cell.
platform::gdi::Surface RenderContactSheet(const GlyphSet& set, int columns);

}  // namespace charset_tool
