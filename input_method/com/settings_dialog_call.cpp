#include "com/settings_dialog_call.h"

#include <platform/dialog.h>
#include <platform/module.h>

#include "editors/settings_dialog.h"
#include "editors/stroke_buffer.h"
#include "panel/panel_state.h"
#include "resources/dialogs/dialog_ids.h"

void RunSettingsDialog() {
    AllocateStrokeBuffer();
    const HINSTANCE instance = PanelState.Instance;
    if (HRSRC found =
            FindResourceW(instance, MAKEINTRESOURCEW(settings_dialog::Resource), RT_DIALOG)) {
        if (HGLOBAL loaded = LoadResource(instance, found)) {
            const auto* dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
            DialogBoxIndirectParamW(instance, dialog, nullptr, SettingsDialogProc, 0);
        }
    }
    FreeStrokeBuffer();
}
