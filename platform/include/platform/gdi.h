// Drawing: device contexts, pens, brushes, bitmaps, fonts and text.
//
// Pixels are 32-bit colour, drawn aliased (no blending, no anti-aliasing), so every call leaves
// exact, repeatable pixels. Coordinates are logical: each device context (DC) has an origin and a
// clip rectangle, and nothing is ever written outside the clip or the target's bounds.
//
// Handles and ownership:
// - A memory DC (CreateCompatibleDC) is freed with DeleteDC; window and paint DCs come from the
//   windows area (GetDC/ReleaseDC, BeginPaint/EndPaint).
// - Pens, brushes, fonts and bitmaps are freed with DeleteObject. SelectObject returns the object
//   of the same kind that was selected before; put it back before DeleteDC. An object still
//   selected into a DC cannot be deleted (DeleteObject fails and the object stays alive).
// - A bitmap is selected into at most one memory DC at a time; window DCs take no bitmaps.
// - Stock objects (GetStockObject) are never freed; DeleteObject on them does nothing.
// - Handles are never reused, so a stale handle fails instead of reaching another object.
//
// Rasterising rules (the aliased look the rest of the system is drawn to):
// - Rectangles given as (left, top, right, bottom) cover left..right-1 and top..bottom-1.
// - Lines (Polyline) are Bresenham lines that leave out their last point.
// - A pen of width w paints a w by w square around each pixel of its path, from -(w-1)/2 to w/2
//   (an even width reaches one pixel further right and down). Width 0 counts as 1.
// - Ellipse fills the pixels whose centres lie in the ellipse inscribed in its box; its outline is
//   the inside pixels next (4-neighbourhood) to an outside one, drawn with the pen.
// - Rectangle and Ellipse fill with the selected brush, then outline with the selected pen.
// - Text is rendered from an outline font thresholded to one bit per pixel.
// - Colours are COLORREF (0x00BBGGRR); GetPixel returns the stored colour exactly.
#pragma once

#include <platform/wintypes.h>

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Pen styles (CreatePen). Every style other than PS_NULL draws solid.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// Raster operations (BitBlt). Any ternary code of the usual form is accepted: bits 16..23
// hold the result for each combination of pattern (brush), source and destination.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Background modes (SetBkMode).
#define TRANSPARENT 1
#define OPAQUE 2

// DrawTextW formats.
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

// ExtTextOutW options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Font weights and character sets (LOGFONTW).
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define RUSSIAN_CHARSET 204
#define LF_FACESIZE 32

#define CLR_INVALID 0xFFFFFFFFu

// A font request. lfHeight < 0: character (em) height in pixels; > 0: cell height; 0: the
// system font's size. lfWeight >= FW_SEMIBOLD selects the bold face. Every face name is served by
// the one sans-serif family the layer carries (Latin and Cyrillic); the other fields are kept but
// do not change the look.
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
    LONG tmHeight;  // cell height: ascent + descent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;  // cell height minus em height
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

// Device contexts.
PLATFORM_API HDC CreateCompatibleDC(HDC dc);  // dc may be null; the new DC holds a 1x1 bitmap
PLATFORM_API BOOL DeleteDC(HDC dc);
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // null on failure
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
PLATFORM_API HGDIOBJ GetStockObject(int index);

// Objects.
PLATFORM_API HPEN CreatePen(int style, int width, COLORREF colour);
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF colour);
PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);  // white, 32-bit
// Loads a bitmap resource (a device-independent bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel,
// with or without its file header) from the module's RT_BITMAP resources.
PLATFORM_API HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
// The product draws with the system font; the layer's dialogs make their fonts (a template's
// FONT) with CreateFontIndirectW, declared for the text tests in <platform/control/inspection.h>.

// Pixels, lines and shapes.
PLATFORM_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);  // CLR_INVALID if clipped
PLATFORM_API COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the clip
PLATFORM_API BOOL Polyline(HDC dc, const POINT* points, int count);
PLATFORM_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);

// Block transfers. Source pixels outside the source's bitmap leave the destination unchanged; an
// operation that uses the brush does nothing while the null brush is selected. An operation
// without a source takes none (source may be null), and a negative extent counts from the other
// corner.
PLATFORM_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                         int source_y, DWORD rop);

// Text. Defaults of a new DC: black text, white opaque background, the system font.
PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF colour);  // returns the previous colour
PLATFORM_API int SetBkMode(HDC dc, int mode);  // returns the previous mode, 0 on failure
// count -1: text up to its terminating zero. Returns the height of the text drawn (with
// DT_VCENTER or DT_BOTTOM: from rect->top to the bottom of the text), 0 on failure.
PLATFORM_API int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
// (x, y) is the top-left corner of the text's cell.
PLATFORM_API BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                              UINT count, const INT* advances);
PLATFORM_API BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
PLATFORM_API BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
