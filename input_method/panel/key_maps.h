// The two maps from a recognised letter to what the panel sends for it: the virtual key of its
// place on the keyboard (VirtualKeyMap) and its capital (UpperCaseMap). Only the 26 lower-case
// Latin and 33 lower-case Cyrillic letters have entries. BuildKeyMaps fills both once, when the
// library is loaded; the lookups are valid only after it.
#pragma once

#include <platform/wintypes.h>

void BuildKeyMaps();

// The virtual key of c, or 0 when c has no entry.
BYTE VirtualKeyMap(WCHAR c);
// The capital of c, or c itself when c has no entry.
WCHAR UpperCaseMap(WCHAR c);
