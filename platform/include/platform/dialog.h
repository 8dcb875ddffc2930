// Dialogs: templates, the dialog manager and the calls a dialog procedure makes.
//
// A dialog template is text (UTF-8), held as an RT_DIALOG resource of a module or anywhere in
// memory. One statement a line; `#` starts a comment line; the template ends with `END`:
//
//     DIALOG x, y, cx, cy                       size and place in dialog units
//     STYLE WS_POPUP | WS_CAPTION | DS_CENTER   names of the styles below, or numbers, or'ed
//     CAPTION "Title"                           (optional)
//     FONT 8, "System"                          point size and face of the dialog font
//     BEGIN
//     CONTROL "text", id, class, style, x, y, cx, cy
//     ...
//     END
//
// Texts are in double quotes (\" for a quote, \\ for a backslash, \n for a line break); a class
// is one of STATIC, BUTTON, EDIT, COMBOBOX, or a registered class name in quotes
// ("msctls_trackbar32"). Every control is a child window (WS_CHILD is implied); it is shown only
// with WS_VISIBLE. Ids are signed (-1 for a control nobody asks for). Dialog units turn into
// pixels from the dialog font's average character width (x / 4) and height (y / 8). Nothing
// after the letters of the closing END is read, so a template needs no end mark of its own.
//
// DialogBoxIndirectParamW reads the template when it is called and keeps nothing of it; a
// template that does not parse creates no dialog (-1; null from CreateDialogParamA).
// The dialog procedure returns TRUE for a message it handled; the manager answers the others
// (WM_INITDIALOG's TRUE gives the focus to the first control with WS_TABSTOP or, lacking one,
// to the first enabled edit, combo box or button).
#pragma once

#include <platform/window.h>
#include <platform/wintypes.h>

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The template's text; a pointer to its first byte is what the calls take.
struct DLGTEMPLATEW;
typedef const DLGTEMPLATEW* LPCDLGTEMPLATEW;

#define DM_GETDEFID (WM_USER + 0)

// Dialog styles.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_SETFOREGROUND 0x200L
#define DS_CENTER 0x800L

// Static control styles.
#define SS_LEFT 0x0L
#define SS_CENTER 0x1L
#define SS_RIGHT 0x2L
#define SS_NOPREFIX 0x80L

// Button styles and notifications.
#define BS_PUSHBUTTON 0x0L
#define BS_DEFPUSHBUTTON 0x1L
#define BN_CLICKED 0

// Edit styles, notifications and messages.
#define ES_LEFT 0x0L
#define ES_CENTER 0x1L
#define ES_RIGHT 0x2L
#define ES_UPPERCASE 0x8L
#define ES_LOWERCASE 0x10L
#define ES_AUTOHSCROLL 0x80L
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_LIMITTEXT 0x00C5

// Combo box styles, notifications and messages.
#define CBS_SIMPLE 0x1L
#define CBS_DROPDOWN 0x2L
#define CBS_DROPDOWNLIST 0x3L
#define CBS_AUTOHSCROLL 0x40L
#define CBS_SORT 0x100L
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L
#define CBN_SELCHANGE 1
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CB_GETEDITSEL 0x0140
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRINGEXACT 0x0158
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETDROPPEDSTATE 0x0157
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define IDC_STATIC (-1)

// Modal: creates the dialog, sends WM_INITDIALOG with `param`, disables `owner` while it runs
// a nested message loop, and returns the value given to EndDialog (-1 if it could not start).
PLATFORM_API INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template,
                                             HWND owner, DLGPROC proc, LPARAM param);
// Modeless, from the module's RT_DIALOG resource `name`: creates the dialog and returns it; the
// caller's own message loop drives it (IsDialogMessageA), and DestroyWindow ends it.
PLATFORM_API HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                                     LPARAM param);
// Ends a modal dialog's loop with `result` (the dialog is destroyed when the loop returns);
// FALSE for a window that is no dialog.
PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);

PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
PLATFORM_API BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
// Copies at most `max_count` - 1 code units and a terminating zero; returns the count copied.
PLATFORM_API UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max_count);
PLATFORM_API LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam,
                                         LPARAM lparam);
PLATFORM_API LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam,
                                         LPARAM lparam);
// TRUE when `msg` is for `dialog` or one of its controls, which it then dispatched
// (Esc becomes WM_COMMAND IDCANCEL, Enter the default button's command, Tab moves the focus).
PLATFORM_API BOOL IsDialogMessageA(HWND dialog, LPMSG msg);

// Case of UTF-16 text as the controls' upper- and lower-case styles apply it: Latin, Latin-1
// and Cyrillic letters change, everything else stays. In place; return the count converted.
PLATFORM_API DWORD CharUpperBuffW(LPWSTR text, DWORD count);
PLATFORM_API DWORD CharLowerBuffW(LPWSTR text, DWORD count);
