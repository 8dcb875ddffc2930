// Drawing calls that only the layer makes of itself: narrowing a DC's clip (the edit control
// keeps its text inside its margins) and the system colours (captions and frames). The product
// calls none of them, so they stay out of the public headers; each behaves as its platform
// namesake.
#pragma once

#include <platform/gdi.h>

// Clip results (IntersectClipRect).
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2

// System colours.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);  // a stock brush, never freed
