// A contact sheet of the drawings of a glyph set: one cell per drawing, in list order, row by row.
#pragma once

#include <platform/control/surface.h>

#include <cstddef>
#include <functional>
#include <optional>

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

struct SheetSize {
    int width = 0, height = 0;
};

// The size of the sheet of that many drawings (an empty set gives one empty cell), or nothing
// when it would be taller than a PNG can be (2^31 - 1 rows).
std::optional<SheetSize> ContactSheetSize(size_t drawings, int columns);

// Draws the sheet one row of cells at a time, top to bottom, so that only one row's pixels are
// ever in memory: each band, the sheet's width and one cell's height, goes to band, and drawing
// stops (false) as soon as band returns false.
//
// Each cell holds the label "<symbol> #<number>" above the glyph frame; the drawing is drawn in
// glyphs-file coordinates from the frame's corner (a drawing larger than the frame, or reaching
// left of or above it, is scaled and moved to fit), its pen strokes as lines, and its first point
// marked with a red dot.
bool RenderContactSheet(const GlyphSet& set, int columns,
                        const std::function<bool(const platform::gdi::Surface& band)>& band);

}  // namespace charset_tool
