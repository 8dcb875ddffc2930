// Inside the dialogs area: the state the dialog manager keeps for each dialog window.
#pragma once

#include <platform/dialog.h>

#include <vector>

namespace platform::dialogs {

struct DialogState {
    DLGPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HWND owner = nullptr;
    bool* ended = nullptr;  // the flag a modal loop waits on; null for a modeless dialog
    INT_PTR result = 0;
    HFONT font = nullptr;  // owned
    SIZE base{4, 8};       // pixels per 4 horizontal and 8 vertical dialog units
    bool done_button = false;
    bool done_pressed = false;
    std::vector<HWND> controls;  // in template order: the tab order and GetDlgItem's search
};

DialogState* FindDialog(HWND dialog);

// IsDialogMessage: true when msg is for the dialog or one of its controls, which it then
// dispatched (Esc becomes WM_COMMAND IDCANCEL, Enter the default button's command, Tab moves the
// focus).
bool DispatchDialogMessage(HWND dialog, MSG& msg);

// The title-bar OK button of SHInitDialog, in window coordinates (GetWindowDC's).
RECT DoneButtonRect(HWND dialog);
// Draws the caption's OK button over what DefWindowProcW drew.
void PaintDoneButton(HWND dialog, const DialogState& state);

}  // namespace platform::dialogs
