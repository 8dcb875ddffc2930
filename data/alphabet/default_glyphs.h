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

// The upright placements of every way that is no tap: the common size in the middle of the
// field, smaller writing high and smaller writing low, at the proportions writers use there, or
// with `everyProportion` each narrow and wide. The matcher compares the heights at which a
// stroke starts and ends and the directions along it, so a way placed fewer ways is not read
// wherever and however broad a person writes it. With `fixedProportion`, each height at the
// usual proportion only.
std::vector<Placement> UprightPlacements(bool fixedProportion = false,
                                         bool everyProportion = false);
// The placements added for a symbol written one way only: the plain one, low in the field and
// very large, all at the usual proportion (the plain one left out with `fixedProportion`: the
// upright ones hold it then).
std::vector<Placement> SingleWayPlacements(bool fixedProportion = false);
// The placements added in a set with a `slant`: the middle size narrow and wide and the high
// size narrow, leaning by `slantDegrees`; with `fixedProportion`, at the usual proportion only.
std::vector<Placement> LeaningPlacements(double slantDegrees, bool fixedProportion = false);
// The one placement that shows a way as it is meant: the middle size at its usual proportion.
Placement PlainPlacement();
// The heights of a tap's samples: a tap carries no shape, only its height, and a tap that
// delivers no pen sample after the pen-down reaches the matcher at the top of the frame.
std::vector<double> TapHeights();
// All default glyphs of the alphabet, symbol by symbol in the order of its symbols list, each
// symbol's ways in source order, a way's upright glyphs first, then its leaning ones, then those of
// a symbol's single way. A symbol written one way, and every symbol of a set without a slant,
// has its upright glyphs at every proportion.
std::vector<SymbolGlyph> DefaultGlyphs(const Alphabet& alphabet);

}  // namespace sets
