// Dialog 103 while the editors area is not part of the build: the template runs with a procedure
// that only closes it, so UserOptionsDlg still shows the dialog and returns. The build uses
// settings_dialog_call.cpp as soon as input_method/editors/ has its CMakeLists.txt.
#include <platform/dialog.h>
#include <platform/module.h>

#include "com/settings_dialog_call.h"
#include "panel/panel_state.h"

namespace {

constexpr int SettingsDialogId = 103;

INT_PTR CALLBACK CloseOnlyProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if ((message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) ||
        message == WM_CLOSE) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void RunSettingsDialog() {
    const HINSTANCE instance = PanelState.Instance;
    if (HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(SettingsDialogId), RT_DIALOG)) {
        if (HGLOBAL loaded = LoadResource(instance, found)) {
            const auto* dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
            DialogBoxIndirectParamW(instance, dialog, nullptr, CloseOnlyProc, 0);
        }
    }
}
