// Pen input: whether a pen-down writes or presses a key, the ink of the character being written
// and its points fed to two recognizers, the rule that joins a quick second stroke to the first,
// and the ink timer.
#pragma once

#include <platform/wintypes.h>

void OnPenDown(LONG x, LONG y);
void OnPenMove();
void OnPenUp();
void OnInkTimer();
// The panel is going away: a backspace gesture the delay still held goes out now, to the
// application it was written for.
void OnPanelClosing();
