// Placing a way of writing (unit-box polylines) into the 102 by 80 writing frame and turning it
// into the pen samples a glyph or a simulated hand holds.
#pragma once

#include <vector>

#include "alphabet.h"

namespace sets {

// The frame a glyph is drawn in: the edit dialog's glyph frame and the panel's letters zone
// have this size; glyphs-file coordinates and the coordinates the engine is fed are relative to
// its top-left corner.
constexpr int FrameWidth = 102;
constexpr int FrameHeight = 80;

struct IntPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(IntPoint, IntPoint) = default;
};

// Where the unit box lands in the frame: (0, 0) of the box at (left, top), the box `width` wide
// and `height` tall, sheared by `slant` (the tangent of the lean; positive leans the top to the
// right) about the box's middle height.
struct Placement {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double slant = 0;
};

// One way placed: a polyline per pen stroke, in frame pixels (fractions kept).
using PlacedStrokes = std::vector<std::vector<Point>>;

PlacedStrokes Place(const Way& way, const Placement& placement);

// A placement of the given height and width, centred horizontally in the frame.
Placement Centred(double top, double height, double width);

// Pen samples along a placed polyline: a point every `spacing` pixels of path length, the first
// and the last point always included, rounded to whole pixels, repeats dropped. A one-point
// polyline (a tap) gives one sample.
std::vector<IntPoint> PenSamples(const std::vector<Point>& path, double spacing);

// A glyph in glyphs-file coordinates: the samples of each stroke, strokes separated by
// GlyphSeparatorMark (no end mark).
constexpr IntPoint GlyphSeparatorMark{-2, -2};
std::vector<IntPoint> GlyphEntries(const std::vector<std::vector<IntPoint>>& strokes);

}  // namespace sets
