// Drawings a recogniser was not built from, for timing and grading it: the independent test
// writing's glyphs files, or the handwriting simulator writing a set's alphabet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "glyphs/glyph_set.h"
#include "recognition/panel_feed.h"

namespace peer {

// One drawing in glyphs-file coordinates (the 102 by 80 frame), stroke by stroke.
struct Drawing {
    char16_t symbol = 0;
    std::vector<std::vector<recognition::InkPoint>> strokes;
};

// The drawings of a glyphs set, in its order.
std::vector<Drawing> DrawingsOf(const GlyphSet& set);

// The simulated hand (seed) writing every symbol of an alphabet source `perSymbol` times,
// cycling through its ways of writing.
std::vector<Drawing> SimulatedDrawings(const std::filesystem::path& alphabet, int perSymbol,
                                       uint64_t seed);

}  // namespace peer
