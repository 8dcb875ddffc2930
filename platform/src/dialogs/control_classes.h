// Inside the dialogs area: the window classes of the controls.
#pragma once

#include <platform/window.h>

namespace platform::dialogs {

// Registers STATIC, BUTTON, EDIT, COMBOBOX, the combo box's drop-down list and the two common
// controls, for any instance; registering again after they exist does nothing.
void RegisterControlClasses();

// The window procedures, one per file (most of them the frame of control_proc.h over a
// control's own handler).
extern const WNDPROC StaticProc;
extern const WNDPROC ButtonProc;
extern const WNDPROC EditProc;
extern const WNDPROC ComboBoxProc;
LRESULT CALLBACK ComboListProc(HWND, UINT, WPARAM, LPARAM);
extern const WNDPROC TrackbarProc;
extern const WNDPROC ProgressBarProc;

bool IsButton(HWND window);

}  // namespace platform::dialogs
