// The add-symbol dialog (resource 104): one new character, typed through the input panel.
#include <platform/shell.h>
#include <platform/window.h>

#include "editors/editor_dialogs.h"
#include "editors/symbol_editor.h"
#include "glyphs/glyph_set.h"
#include "resources/dialogs/dialog_ids.h"

namespace {

using namespace add_symbol_dialog;
// The field is read this far: enough to tell one character from more.
constexpr int ReadLength = 4;

// The field keeps only the first character of whatever it was given.
void KeepOneCharacter(HWND dialog) {
    WCHAR text[ReadLength + 1] = {};
    if (GetDlgItemTextW(dialog, SymbolField, text, ReadLength + 1) > 1) {
        text[1] = 0;
        SetDlgItemTextW(dialog, SymbolField, text);
    }
}

void Accept(HWND dialog) {
    WCHAR text[ReadLength + 1] = {};
    GetDlgItemTextW(dialog, SymbolField, text, ReadLength + 1);
    WCHAR symbol = SymbolOfText(text);
    // A symbol must be a visible character: with an empty field (or a blank) the dialog waits.
    if (symbol <= u' ' || !EditedGlyphSet) {
        SetFocus(GetDlgItem(dialog, SymbolField));
        return;
    }
    if (!EditedGlyphSet->AddSymbol(symbol)) {
        std::u16string message =
            FormatText(u"Внимание! Символ \"%c\" уже существует в данном наборе.", symbol);
        MessageBoxW(dialog, message.c_str(), u"Внимание!",
                    MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        SetFocus(GetDlgItem(dialog, SymbolField));
        return;
    }
    SHSipPreference(dialog, SIP_DOWN);
    std::u16string symbol_text = SymbolText(symbol);
    RunEditorDialog(dialog, edit_symbol_dialog::Resource, EditSymbolProc,
                    reinterpret_cast<LPARAM>(symbol_text.c_str()));
    EndDialog(dialog, 1);
}

void Open(HWND dialog, LPARAM) {
    InitDoneButton(dialog);
}

CommandResult Command(HWND dialog, WORD id, WORD code) {
    switch (id) {
        case SymbolField:
            if (code == EN_SETFOCUS) SHSipPreference(dialog, SIP_UP);
            if (code == EN_CHANGE) KeepOneCharacter(dialog);
            return CommandResult::Repaint;
        case OkButton:
            Accept(dialog);
            return CommandResult::Repaint;
        case CancelButton:
        case IDOK:
            SHSipPreference(dialog, SIP_DOWN);
            UpdateWindow(dialog);
            EndDialog(dialog, 0);
            return CommandResult::Done;
    }
    return CommandResult::Done;
}

}  // namespace

INT_PTR CALLBACK AddSymbolProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return EditorDialogMessage(dialog, message, wparam, lparam, Open, Command);
}
