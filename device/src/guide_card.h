// The guide card of one character set: every symbol with one picture per way of writing it,
// made from the set's working glyphs file as the product's own reader reads it, so that the card
// shows what training gave the recogniser (a symbol added or redrawn in the symbol editor
// included).
#pragma once

#include <platform/wintypes.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "glyph_ways.h"

namespace device {

// A glyphs file as the product's reader read it: the samples in file order, in glyphs-file
// coordinates (the editor's glyph frame, 102 by 80, from its corner).
struct SetDrawings {
    std::vector<std::pair<char16_t, Drawing>> samples;
    std::vector<char16_t> symbols;  // ascending, as the symbol editor lists them
    bool missing = false;           // the file could not be read at all
    std::string bytes;              // the file as it was read, checked for damage by CardJson
};

// Reads the glyphs file at the handheld path through the layer (on the UI thread, which owns
// the layer's files); hostBytes are the same file read from the host, kept for CardJson.
SetDrawings ReadSetDrawings(LPCWSTR handheldPath, std::string hostBytes, bool missing);

// {"symbols": [{"symbol", "ways": [{"samples", "strokes": [[[x, y], ...], ...]}]}], "note"}
// where "note" (present only when needed) tells the user the card may be incomplete: the file is
// missing, or its bytes depart from the format (the strict check of the character-set tool).
// Needs no layer: any thread.
nlohmann::json CardJson(const SetDrawings& set);

}  // namespace device
