// The default glyphs of a set: every way of writing each symbol placed in the writing frame at
// the sizes and heights people write at.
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

// The fewest glyphs a way of writing gets: the middle of the field, small writing high and small
// writing low. The matcher compares the heights at which a stroke starts and ends, so a way
// with fewer is not read wherever in the field a person writes it.
constexpr int MinSamplesPerWay = 3;

// How many upright glyphs the way at `index` (from 0, in source order) of a symbol's `ways` ways
// gets: the five samples a symbol may hold shared among its ways, but at least MinSamplesPerWay
// each. In a set with a `slant`, every way that is no tap gets one leaning glyph more.
int SamplesForWay(int index, int ways);

// Where the samples of one way go, given how many it gets (at most five): the box's top and
// height in the frame, centred across. The first is the common size in the middle of the field;
// more samples add smaller writing high and low, then very large writing.
std::vector<Placement> PlacementsFor(int samples, double aspect);

// The heights of a tap's samples: a tap carries no shape, only its height, and a tap that
// delivers no pen sample after the pen-down reaches the matcher at the top of the frame.
std::vector<double> TapHeights(int samples);

// All default glyphs of the alphabet, symbol by symbol in the order of its symbols list, each
// symbol's ways in source order, a way's upright glyphs first, then its leaning one.
std::vector<SymbolGlyph> DefaultGlyphs(const Alphabet& alphabet);

}  // namespace sets
