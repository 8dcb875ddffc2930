// Training: rebuilding a set's strokes file from the glyphs of a GlyphSet.
#pragma once

#include <platform/wintypes.h>

#include <cstdint>

class GlyphSet;

// Draws every glyph of glyphSet.Glyphs (not those under edit) into a temporary recognizer as one
// pen stroke, in glyphs-file coordinates (memory minus (10, 30)), its pen strokes joined and its
// separators dropped; teaches each as a prototype of its symbol, in list order; and saves the
// prototypes over strokesFile. Neither the set nor the settings change. If no recognizer can be
// made or the file cannot be opened, the file is left as it was. Returns trov_destroy's result.
int32_t Train(const GlyphSet& glyphSet, LPCWSTR strokesFile);
