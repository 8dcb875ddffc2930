// The stroke editor (resource 107): one sample of the symbol under edit, drawn with the pen into
// StrokeBuffer, then added to the symbol or put in place of its current glyph.
//
// Pen strokes whose pen-down follows the previous pen-up (in any stroke editor) by less than
// half a second continue one drawing, joined by a GlyphSeparator; a later pen-down starts a new
// drawing. Points are stored wherever they fall on the dialog; DrawFrame is only drawn.
#pragma once

#include <platform/dialog.h>

#include <cstdint>

// The creation parameter.
enum StrokeEditorMode : int32_t { ModeAdd = 0, ModeReplace = 1 };

// Always ends with 0.
INT_PTR CALLBACK StrokeEditorProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// OK in ModeAdd: refuses the drawing (with a message) when the set's recognizer already knows a
// similar stroke; otherwise appends it to the symbol, teaches the recognizer, saves the set's
// working strokes file and marks the strokes changed. OK in ModeReplace: replaces the current
// glyph. Both copy the resulting current glyph back into StrokeBuffer.
void CommitNewGlyph();
void CommitReplacedGlyph();

// Below this score a match counts as a similar stroke.
inline constexpr int32_t SimilarScore = 60000;
// Pen strokes closer than this (seconds) continue one drawing.
inline constexpr float JoinPause = 0.5f;
