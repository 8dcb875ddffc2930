// Common controls: the trackbar (slider) and the progress bar.
//
// Both classes are registered by the dialog manager, so they can be named in a dialog template
// or created with CreateWindowExW once any dialog call has run.
#pragma once

#include <platform/window.h>
#include <platform/wintypes.h>

#define TRACKBAR_CLASSW u"msctls_trackbar32"
#define PROGRESS_CLASSW u"msctls_progress32"
#define PROGRESS_CLASSA "msctls_progress32"

// Trackbar: a horizontal slider over an integer range (0 to 100 by default). The pen drags the
// thumb; each move sends the parent WM_HSCROLL with TB_THUMBTRACK, the pen-up TB_ENDTRACK.
#define TBS_HORZ 0x0L
#define TBS_AUTOTICKS 0x1L
#define TBS_NOTICKS 0x10L
#define TBM_GETPOS (WM_USER + 0)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)    // wparam: redraw; lparam: position, clamped to the range
#define TBM_SETRANGE (WM_USER + 6)  // wparam: redraw; lparam: MAKELONG(min, max)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TB_THUMBTRACK 5
#define TB_ENDTRACK 8

// Progress bar: a bar over a range (0 to 100 by default). PBM_STEPIT past the end starts again
// from the beginning, by the amount it went past.
#define PBS_SMOOTH 0x1L
#define PBM_SETRANGE (WM_USER + 1)  // lparam: MAKELPARAM(min, max); returns the old range
#define PBM_SETPOS (WM_USER + 2)    // returns the old position
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)  // returns the old step
#define PBM_STEPIT (WM_USER + 5)   // returns the old position
#define PBM_GETPOS (WM_USER + 8)
