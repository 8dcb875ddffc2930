// Training: rebuilding a set's strokes file from the glyphs of a GlyphSet.
#pragma once

#include <platform/wintypes.h>
#include <trov_qt.h>

#include <cstdint>

#include "glyphs/glyph.h"

class GlyphSet;

// Draws one glyph into recognizer as the panel presents a written character: pen-down, one
// trov_pen_move per point in glyphs-file coordinates (memory minus (10, 30)), separators dropped
// so that its pen strokes join into one stroke, pen-up.
void DrawGlyphAsOneStroke(Trov_recognizer_impl* recognizer, const GlyphEntry* glyph);

// Draws every glyph of glyphSet.Glyphs (not those under edit) into a temporary recognizer with
// DrawGlyphAsOneStroke; teaches each as a prototype of its symbol, in list order; and saves the
// prototypes over strokesFile. Neither the set nor the settings change. If no recognizer can be
// made or the file cannot be opened or stored, the file is left as it was, and *saved (when
// given) is false. Returns trov_destroy's result.
int32_t Train(const GlyphSet& glyphSet, LPCWSTR strokesFile, bool* saved = nullptr);
