// Inside the dialogs area: the window classes of the controls.
#pragma once

#include <platform/wintypes.h>

namespace platform::dialogs {

// Registers STATIC, BUTTON, EDIT, COMBOBOX, the combo box's drop-down list and the two common
// controls, for any instance; registering again after they exist does nothing.
void RegisterControlClasses();

// The window procedures, one per file.
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressBarProc(HWND, UINT, WPARAM, LPARAM);

bool IsButton(HWND window);

}  // namespace platform::dialogs
