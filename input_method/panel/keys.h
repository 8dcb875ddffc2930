// The panel's keys: finding the key under a pen-down, and what pressing and releasing it draws
// and sends through the host.
#pragma once

#include <platform/windows.h>

#include "panel/key_table.h"

// The key of the current view under (x, y) and its rectangle; null when no key lies there
// (below y = 79 or right of x = 239, possible only in a window larger than the panel).
const KeyRecord* HitTestKey(LONG x, LONG y, RECT& rect);

// Pen-down on a key at PanelState.PenDownPoint: switches the view or the language, or presses
// the key (drawn pressed, sent down, pen captured).
void PressKeyAt();
// Pen-up after PressKeyAt: releases PressedKey (drawn, sent up, capture released) and goes back
// to the writing view unless the key was the view switch.
void ReleasePressedKey();

void PressKey(const KeyRecord& key, const RECT& rect);
void ReleaseKey(const KeyRecord& key, const RECT& rect);
