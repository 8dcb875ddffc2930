// StrokeBuffer: the one point buffer that the edit-symbol view and the stroke editor share, and
// the two frames in which they show it.
//
// The buffer exists while the settings dialog is open: UserOptionsDlg calls AllocateStrokeBuffer
// before it runs dialog 103 and FreeStrokeBuffer after it has closed. It holds GlyphCapacity
// entries; DrawEnd is the write position (the drawing is StrokeBuffer..DrawEnd, a GlyphEnd stored
// at DrawEnd after each pen-up). Points are client pixels of the dialog that shows them.
#pragma once

#include <platform/wintypes.h>

#include "glyphs/glyph.h"

extern GlyphEntry* StrokeBuffer;  // null while the settings dialog is closed
extern GlyphEntry* DrawEnd;

// A fresh, empty buffer (DrawEnd at its start); a failed allocation follows the out-of-memory
// rule. A buffer still allocated is freed first.
void AllocateStrokeBuffer();
void FreeStrokeBuffer();

// The glyph frames, client pixels: the edit-symbol view and the stroke editor's drawing area.
inline constexpr RECT ViewFrame{10, 30, 112, 110};
inline constexpr RECT DrawFrame{69, 60, 171, 140};
// What a drawing made in DrawFrame moves by to be stored in ViewFrame coordinates.
inline constexpr POINT DrawToViewOffset{ViewFrame.left - DrawFrame.left,
                                        ViewFrame.top - DrawFrame.top};
