// Windows, messages, painting, timers, pen and keys, message boxes and the cursor.
//
// One UI thread owns every window. SendMessageW calls the window procedure at once; posted
// messages wait in the one queue and are handed out by the message loop in this order:
// posted messages and input (pen, keys) in arrival order, then WM_QUIT, then WM_PAINT for a
// window whose invalid region is not empty (parents before their children), then WM_TIMER for
// the earliest due timer. WM_PAINT and WM_TIMER are never queued: they are made while a window is
// invalid or a timer is due, so repeated invalidations and a late timer each give one message.
//
// Geometry: the screen is 240 by 320 pixels. A top-level window's position is in screen
// coordinates, a child's in its parent's client coordinates. WS_BORDER (or WS_DLGFRAME) adds a
// one-pixel frame, WS_CAPTION a caption bar of 18 pixels above the client area; the layer draws
// both (DefWindowProcW of WM_NCPAINT).
//
// Handles are never reused within a process: a handle of a destroyed window stays invalid, and
// every call given one fails harmlessly (0, FALSE or NULL).
//
// The pen: a pen-down goes to the deepest visible, enabled window under the point (a disabled
// or hidden child lets it through to its parent; a disabled top-level window swallows it). The
// window keeps the pen until it lifts: moves and the pen-up go to it, or to the capture window
// when one is set. The pen only moves while it is down. Mouse messages carry client coordinates
// in lParam (x low, y high, 16 bits each) and MK_LBUTTON in wParam while the pen is down. A pen
// that goes down on a window's frame or caption (and no capture is set) comes as
// WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE and WM_NCLBUTTONUP, with HTCAPTION or HTBORDER in wParam and
// the screen point in lParam. No double clicks are made.
//
// Reading a window's place, visibility, enabling, the focus and the capture, and posting a
// message, are calls the product does not make: <platform/control/inspection.h> declares them.
#pragma once

#include <platform/wintypes.h>

typedef WORD ATOM;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;  // bytes of per-window data read by Get/SetWindowLong(Ptr)W at offsets >= 0
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // WM_ERASEBKGND fills with it; null leaves the background alone
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

// Handed to WM_CREATE in lParam.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;   // TRUE when WM_ERASEBKGND left the background to the painter
    RECT rcPaint;  // the invalid rectangle, client coordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Class styles (kept; the layer makes no double clicks, so CS_DBLCLKS changes nothing).
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_NOCLOSE 0x0200

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

// Extended styles. A WS_EX_TOPMOST top-level window stays above all others.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_NOACTIVATE 0x08000000L

// A top-level window given CW_USEDEFAULT is placed at (0, 0) and sized to the screen.
#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow. SW_SHOW and SW_SHOWNORMAL also bring a top-level window to the front and make it
// the foreground window; SW_SHOWNOACTIVATE and SW_SHOWNA only make it visible.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_NCDESTROY 0x0082
#define WM_NCPAINT 0x0085
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_MOUSELAST 0x0203
#define WM_CAPTURECHANGED 0x0215
#define WM_USER 0x0400

// WM_SIZE wParam.
#define SIZE_RESTORED 0

// Mouse message wParam: the pen is down.
#define MK_LBUTTON 0x0001

// Hit-test codes in wParam of the WM_NC* pen messages.
#define HTCLIENT 1
#define HTCAPTION 2
#define HTBORDER 18

// Virtual keys.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E

// Get/SetWindowLong(Ptr)W indexes (negative); offsets >= 0 address the class's cbWndExtra bytes.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA

// GetWindow. Siblings are in z-order, the topmost first.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// Message boxes: buttons, icons, default button, modality and extras; the answers.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION 0x00000040L
#define MB_ICONASTERISK MB_ICONINFORMATION
#define MB_ICONMASK 0x000000F0L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Cursors of the system (LoadCursorW with a null instance).
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)

// Window classes. A class is named by its name and instance; registering a name twice for the
// same instance fails (0). Unregistering fails while a window of the class exists.
PLATFORM_API ATOM RegisterClassW(const WNDCLASSW* wc);
PLATFORM_API BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance);

// Creates a window: WM_CREATE (returning -1 destroys it and gives NULL), then WM_SIZE and
// WM_MOVE. With WS_CHILD, parent is required and menu is the child's identifier; without it,
// parent is the owner (destroyed with it). A class is looked up for the instance given, then for
// any instance. WS_VISIBLE shows the window as SW_SHOW would.
PLATFORM_API HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name,
                                  DWORD style, int x, int y, int width, int height, HWND parent,
                                  HMENU menu, HINSTANCE instance, LPVOID param);
// WM_DESTROY to the window, then to its children and owned windows; its timers end, it loses
// focus, capture and the pen; posted messages for it are dropped when they come up.
PLATFORM_API BOOL DestroyWindow(HWND hwnd);
PLATFORM_API BOOL IsWindow(HWND hwnd);
// Returns whether the window was visible before.
PLATFORM_API BOOL ShowWindow(HWND hwnd, int cmd);
// The moved window is invalidated; with repaint also what it uncovered in its parent.
PLATFORM_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
PLATFORM_API BOOL GetClientRect(HWND hwnd, LPRECT rect);
PLATFORM_API BOOL ScreenToClient(HWND hwnd, LPPOINT point);
PLATFORM_API BOOL ClientToScreen(HWND hwnd, LPPOINT point);
PLATFORM_API HWND GetWindow(HWND hwnd, UINT cmd);

PLATFORM_API LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
PLATFORM_API LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);

// The window's text; DefWindowProcW keeps it (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH).
// Copies at most max_count - 1 units and a terminating zero; returns the units copied.
PLATFORM_API int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max_count);
PLATFORM_API int GetWindowTextLengthW(HWND hwnd);

// Capture: the pen's messages go to the capture window wherever the pen is. Setting or releasing
// it sends WM_CAPTURECHANGED (lParam: the new capture window) to the window that loses it.
PLATFORM_API HWND SetCapture(HWND hwnd);  // returns the previous capture window
PLATFORM_API BOOL ReleaseCapture();

// Focus: key messages go to the focus window. SetFocus sends WM_KILLFOCUS (wParam: the new
// window) to the old one, then WM_SETFOCUS (wParam: the old one) to the new; a disabled or
// destroyed window cannot take it. Returns the previous focus window.
PLATFORM_API HWND SetFocus(HWND hwnd);
// Disabling sends WM_ENABLE and takes away focus and capture held by the window. Returns
// whether the window was disabled before.
PLATFORM_API BOOL EnableWindow(HWND hwnd, BOOL enable);

// The foreground window, a top-level window (see ShowWindow).
PLATFORM_API HWND GetForegroundWindow();

// Messages. SendMessageW calls the window procedure and returns its result (0 for a handle that
// is not a window).
PLATFORM_API LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Characters arrive only as WM_CHAR from whoever produces key input (the input-panel host, the
// control interface); translation adds none, so no character is delivered twice. Returns FALSE.
PLATFORM_API BOOL TranslateMessage(const MSG* msg);
PLATFORM_API void PostQuitMessage(int exit_code);
// The default handling: WM_PAINT validates, WM_ERASEBKGND fills with the class brush (1 when
// it did), WM_NCPAINT draws the frame and caption, WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep
// the text, WM_CLOSE destroys the window; everything else returns 0.
PLATFORM_API LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Painting. The invalid region of a window is kept as one rectangle, the union of what was
// invalidated; it covers the window's visible children as well. rect NULL: the client area.
PLATFORM_API BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
// Sends WM_PAINT at once when the window is invalid (its children stay for the message loop).
PLATFORM_API BOOL UpdateWindow(HWND hwnd);
// Sends WM_ERASEBKGND first when an invalidation asked for erasing, validates the window and
// returns a DC clipped to the invalid rectangle; EndPaint releases it.
PLATFORM_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
PLATFORM_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A DC on the client area (a null hwnd: the screen's background); release it with ReleaseDC.
PLATFORM_API HDC GetDC(HWND hwnd);
PLATFORM_API int ReleaseDC(HWND hwnd, HDC dc);

// Window timers, delivered as WM_TIMER (wParam: the identifier) by the message loop. Setting an
// identifier again restarts it; with a null window a fresh identifier is returned. Elapse is
// in milliseconds, at least USER_TIMER_MINIMUM.
#define USER_TIMER_MINIMUM 0x0000000AU
PLATFORM_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
PLATFORM_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// The pen's buffered samples: every pen move brings the samples taken since the one before, in
// screen coordinates at four times the pixel resolution (a pixel x spans 4x to 4x + 3). Each call
// hands out, oldest first, up to `count` samples not handed out yet and reports how many; a pen
// down empties the buffer. Returns FALSE only for a null buffer or count pointer.
PLATFORM_API BOOL GetMouseMovePoints(POINT* points, UINT count, UINT* retrieved);

// Message boxes, modal on the calling thread. With the control interface's responder installed
// it answers; otherwise the box is a window on the screen with its buttons, and the call runs
// the message loop until one is tapped. The owner (may be NULL) is disabled meanwhile. Returns
// IDOK, IDYES, ...
PLATFORM_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// The cursor: only its identity is kept (the control interface reads it); nothing is drawn.
PLATFORM_API HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);  // NULL instance: system
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);                      // returns the previous one

// Rectangles: right and bottom are outside.
PLATFORM_API BOOL InflateRect(LPRECT rect, int dx, int dy);
PLATFORM_API BOOL PtInRect(LPCRECT rect, POINT point);
