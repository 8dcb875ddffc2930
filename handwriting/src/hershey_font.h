// Test drawings from Hershey's single-line fonts (Debian's hershey-fonts-data, *.jhf): every
// glyph keeps the font's own strokes, in the font's order and direction.
//
// A font glyph of more than two strokes is written as a writer of the two-stroke panel writes
// it: the pen is not lifted between two strokes but runs on from the end of one to the start of
// the next, drawing that way as ink. The shortest such gap is bridged first, and again, until
// two strokes are left; nothing of the font's glyph is dropped.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "shape_set.h"

namespace handwriting {

class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One glyph of a font as stored: its strokes as polylines in font units (y downward).
struct FontGlyph {
    std::vector<std::vector<Point>> strokes;
};

// Parses the text of a .jhf file ("FILE:LINE: what is wrong" in a FontError when damaged).
std::vector<FontGlyph> ParseHersheyFont(const std::string& text, const std::string& name);
std::vector<FontGlyph> ReadHersheyFont(const std::string& path);

// Joins consecutive strokes across their shortest gaps until at most MaxStrokes are left.
std::vector<std::vector<Point>> JoinToTwoStrokes(std::vector<std::vector<Point>> strokes);

// The shapes of `symbols` in the font. `glyphOf` names, for each symbol, its glyph's index in the
// font (the fonts of the package put ASCII from the space on); `reference` and `body` are the
// indices of a glyph standing from the baseline to capital height and of one of body height
// (Latin "H" and "x"), which put the font into design units. A symbol without a glyph (index
// out of range, or a glyph with no stroke) is left out.
ShapeSet FontShapes(const std::vector<FontGlyph>& font, const std::u16string& symbols,
                    const std::vector<size_t>& glyphOf, size_t reference, size_t body, Zone zone,
                    const std::string& fontName);

}  // namespace handwriting
