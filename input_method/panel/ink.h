// The ink of the character being written, kept in PanelState.InkBuffer with its marks:
// (-2, -2) between the two strokes and (-1, -1) after the last point. The buffer is never written
// past its end: every store keeps one record free for the end mark. When it is full the stroke
// stops taking points: later samples reach neither the ink nor the recognizers and nothing more
// is drawn, while the pen-up still ends the stroke and recognises what was taken; the next
// character starts on an empty buffer.
#pragma once

#include <platform/wintypes.h>

#include "panel/panel_geometry.h"

// What is subtracted from x before a point of the zone reaches a recognizer.
inline LONG ZoneOrigin(bool inLetterZone) {
    return inLetterZone ? 0 : DigitsZoneLeft;
}

// Stores (-1, -1) at InkPos without advancing.
void StoreGlyphEnd();
// Stores one record at InkPos and advances, unless that would leave no room for the end mark.
void AppendInk(LONG x, LONG y);
// The records a move may still fill, the end mark's excluded (0 when full).
int32_t FreeInkRecords();
// Whether a stroke may join the character in the ink: only while the ink leaves room for a
// second stroke as long as the character's first, with its separator and the end mark. A stroke
// joined to a longer one could be cut short, or lost whole on a buffer that its first filled.
bool InkHasRoomToJoin();
// Index of the first (-2, -2) before the first record with a coordinate of -1, or -1.
int32_t FindFirstSeparator(const POINT* ink, int32_t size);
// Drops the first stroke and the separator after it, so that the ink holds the later strokes
// alone; nothing when the ink has one stroke.
void DropFirstStroke();
