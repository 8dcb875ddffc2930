#include "editors/settings_dialog.h"

#include <platform/commctrl.h>
#include <platform/window.h>

#include <algorithm>

#include "editors/editor_dialogs.h"
#include "editors/symbol_editor.h"
#include "resources/dialogs/dialog_ids.h"
#include "settings/default_files.h"
#include "settings/settings_store.h"

namespace {

using namespace settings_dialog;

// The row whose Name is the combo box's text: what is selected, or what was typed over it.
int32_t ChosenCharset(HWND dialog) {
    WCHAR name[64] = {};
    GetDlgItemTextW(dialog, CharsetCombo, name, 64);
    return FindCharsetByName(name);
}

void Open(HWND dialog, LPARAM) {
    InitDoneButton(dialog);
    for (const CharsetEntry& row : CharsetTable)
        SendDlgItemMessageW(dialog, CharsetCombo, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(row.Name));
    SendDlgItemMessageW(dialog, CharsetCombo, CB_SETCURSEL, 0, 0);
    SettingsRecord settings;
    LoadSettings(settings);
    SendDlgItemMessageW(dialog, DelaySlider, TBM_SETRANGE, TRUE, MAKELONG(0, SliderMax));
    SendDlgItemMessageW(dialog, DelaySlider, TBM_SETPOS, TRUE,
                        DelayToSliderPosition(settings.Delay));
}

void Close(HWND dialog) {
    auto position =
        static_cast<int32_t>(SendDlgItemMessageW(dialog, DelaySlider, TBM_GETPOS, 0, 0));
    SettingsRecord settings;
    LoadSettings(settings);
    settings.Delay = SliderPositionToDelay(position);
    SaveSettings(settings);
    EndDialog(dialog, 0);
}

// Every command but the exit repaints at once, the set list's notifications too.
CommandResult Command(HWND dialog, WORD id, WORD) {
    switch (id) {
        case EditButton:
            if (int32_t row = ChosenCharset(dialog); row >= 0) {
                CurrentEditCharset = row;
                RunEditorDialog(dialog, symbol_editor_dialog::Resource, SymbolEditorProc, 0);
            }
            break;
        case RestoreButton:
            if (int32_t row = ChosenCharset(dialog); row >= 0) RestoreCharsetDefaults(row);
            break;
        case ExitButton:
        case IDOK:
            Close(dialog);
            return CommandResult::Done;
    }
    return CommandResult::Repaint;
}

}  // namespace

int32_t DelayToSliderPosition(DWORD delay) {
    if (delay < 100) return 0;
    return static_cast<int32_t>(std::min<DWORD>((delay - 100) / 4, SliderMax));
}

DWORD SliderPositionToDelay(int32_t position) {
    return 4 * static_cast<DWORD>(std::clamp<int32_t>(position, 0, SliderMax)) + 100;
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return EditorDialogMessage(dialog, message, wparam, lparam, Open, Command);
}
