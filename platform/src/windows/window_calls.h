// Window calls that only the layer makes of itself: the message loop's W forms (the A forms of
// <platform/desktop.h>, the modal loops and the control interface's pump run on them), the tick
// count that stamps messages, and the window, metric and rectangle calls the controls and the
// window tree are built from. The product calls none of them, so they stay out of the public
// headers; each behaves as its platform namesake.
#pragma once

#include <platform/window.h>

// Waits for a message. hwnd limits it to that window and its descendants, min/max to a range of
// messages (0, 0: all). Returns 0 for WM_QUIT, -1 when the wait can never end (with the manual
// clock, nothing is left to deliver and no idle handler moves on), else nonzero.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max);
// Calls the window procedure (or the TIMERPROC of a WM_TIMER whose lParam carries one).
LRESULT DispatchMessageW(const MSG* msg);

// Milliseconds since the device started (wraps after 49.7 days, as a DWORD must).
DWORD GetTickCount();

// The parent of a child, the owner of an owned top-level window, else NULL.
HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
LONG GetWindowLongW(HWND hwnd, int index);
// Brings a top-level window to the front and makes it the foreground window.
BOOL SetForegroundWindow(HWND hwnd);
// A DC on the whole window, frame included; release it with ReleaseDC.
HDC GetWindowDC(HWND hwnd);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
int GetSystemMetrics(int index);

// Rectangles: right and bottom are outside. Empty means no area (right <= left or bottom <= top).
BOOL SetRectEmpty(LPRECT rect);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(LPCRECT rect);
// The overlap (empty and FALSE when none) and the bounding union (of the non-empty ones).
BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b);
BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b);
