#include "com/settings_dialog_call.h"

#include "editors/editor_dialogs.h"
#include "editors/settings_dialog.h"
#include "editors/stroke_buffer.h"
#include "panel/panel_state.h"
#include "resources/dialogs/dialog_ids.h"

void RunSettingsDialog() {
    AllocateStrokeBuffer();
    RunModuleDialog(PanelState.Instance, settings_dialog::Resource, SettingsDialogProc, 0);
    FreeStrokeBuffer();
}
