// The default glyphs of a set: every way of writing each symbol placed in the writing frame at
// the sizes and heights people write at, within the five samples a symbol may hold.
#pragma once

#include <vector>

#include "alphabet.h"
#include "placement.h"

namespace sets {

struct SymbolGlyph {
    char16_t symbol = 0;
    std::vector<IntPoint> entries;  // glyphs-file coordinates, GlyphSeparatorMark between strokes
};

// Pixels between the points of a default glyph: a pen moved at an even pace.
constexpr double DefaultSpacing = 2.0;

// Where the samples of one way go, given how many of the symbol's five it gets: the box's top
// and height in the frame, centred across. The first is the common size in the middle of the
// field; more samples add smaller writing high and low, then very large writing.
std::vector<Placement> PlacementsFor(int samples, double aspect);

// The heights of a tap's samples: a tap carries no shape, only its height, and a tap that
// delivers no pen sample after the pen-down reaches the matcher at the top of the frame.
std::vector<double> TapHeights(int samples);

// All default glyphs of the alphabet, symbol by symbol in the order of its symbols list, each
// symbol's ways in source order.
std::vector<SymbolGlyph> DefaultGlyphs(const Alphabet& alphabet);

}  // namespace sets
