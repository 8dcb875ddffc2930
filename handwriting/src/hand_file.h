// Hand files: the text in which the test base's ways of writing are described, one file per set
// and style (handwriting/hands/*.txt).
//
// A line holds one statement; "#" starts a comment; blank lines are ignored. The header names
// the zone written in and the symbols the file must cover; every `glyph` line opens one hand of
// a symbol, and the `stroke` lines after it are that hand's pen strokes, in writing order:
//
//     zone letters            letters or digits
//     slant 0                 the writers' mean slant in degrees (optional, 0)
//     body 50                 top of the letters' body in design units (optional, 50)
//     symbols abc             every symbol of the file, written without spaces
//     glyph a round-stem 2    a symbol, the name of the hand (unique for the symbol) and how
//                             often writers use it against the symbol's other hands (1 to 10,
//                             optional, 1)
//     stroke M 46 40 C 30 56 4 40 6 22 C 8 0 36 -2 46 14
//     stroke M 47 50 L 47 0
//
// A stroke is a path in design units (see shape_set.h): "M x y" puts the pen down, then "L x y"
// (line), "Q cx cy x y" (quadratic curve), "C c1x c1y c2x c2y x y" (cubic curve) and
// "A cx cy rx ry from to" (elliptical arc, angles in degrees counter-clockwise; a stroke may
// begin with an arc); "dot x y" alone is a dot. A hand has one or two strokes.
#pragma once

#include <stdexcept>
#include <string>

#include "shape_set.h"

namespace handwriting {

// "FILE:LINE: what is wrong".
class HandFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses the text of a hand file; `name` is the file named in error messages.
ShapeSet ParseHandFile(const std::string& text, const std::string& name);

// Reads and parses a hand file (HandFileError also when it cannot be read).
ShapeSet ReadHandFile(const std::string& path);

}  // namespace handwriting
