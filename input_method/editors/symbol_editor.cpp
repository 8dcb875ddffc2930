#include "editors/symbol_editor.h"

#include <platform/dialog.h>
#include <platform/file.h>
#include <platform/window.h>

#include "editors/editor_dialogs.h"
#include "glyphs/glyph_set.h"
#include "glyphs/training.h"
#include "resources/dialogs/dialog_ids.h"

GlyphSet* EditedGlyphSet = nullptr;

namespace {

using namespace symbol_editor_dialog;

void FillList(HWND dialog) {
    HWND combo = GetDlgItem(dialog, SymbolCombo);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (EditedGlyphSet) EditedGlyphSet->FillSymbolList(combo);
}

// The selected symbol as stored (lower case), or 0 when nothing is selected.
WCHAR SelectedSymbol(HWND dialog) {
    auto index = SendDlgItemMessageW(dialog, SymbolCombo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return 0;
    auto length = SendDlgItemMessageW(dialog, SymbolCombo, CB_GETLBTEXTLEN, index, 0);
    if (length <= 0) return 0;
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendDlgItemMessageW(dialog, SymbolCombo, CB_GETLBTEXT, index,
                        reinterpret_cast<LPARAM>(text.data()));
    return SymbolOfText(text.c_str());
}

constexpr char16_t ReadOnlyGlyphsText[] =
    u"Файл образцов этого набора символов доступен только для чтения. Набор нельзя изменить, "
    u"он остаётся прежним.";

// Can the glyphs file be opened for update? A file that is there but cannot would read as
// empty, and closing the editor would then retrain the set from nothing and write the empty
// file back. A missing file is a set without glyphs yet, which the editor may fill.
bool GlyphsFileUpdatable(LPCWSTR path) {
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return true;
    PFILE* file = _wfopen(path, u"r+");
    if (!file) return false;
    fclose(file);
    return true;
}

void Open(HWND dialog, LPARAM) {
    InitDoneButton(dialog);
    const CharsetEntry* entry = CurrentEditEntry();
    if (!entry) return;
    if (!GlyphsFileUpdatable(entry->GlyphsFile)) {
        // Closed before it is shown: the files, the settings and the recognizer stay as they are.
        MessageBoxW(GetForegroundWindow(), ReadOnlyGlyphsText, u"Внимание!",
                    MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
        EndDialog(dialog, 0);
        return;
    }
    {
        WaitCursor wait;
        delete EditedGlyphSet;
        EditedGlyphSet = new GlyphSet(*entry);
        FillList(dialog);
    }
    SetDlgItemTextW(dialog, SetName, entry->Name);
}

void DeleteSelected(HWND dialog) {
    WCHAR symbol = SelectedSymbol(dialog);
    const CharsetEntry* entry = CurrentEditEntry();
    if (!symbol || !entry || !EditedGlyphSet) return;
    std::u16string question = FormatText(u"Вы действительно хотите удалить символ \"%c\"?", symbol);
    if (MessageBoxW(dialog, question.c_str(), u"Внимание!",
                    MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND) != IDYES)
        return;
    EditedGlyphSet->DeleteSymbol(symbol);
    MarkStrokesChanged();
    Train(*EditedGlyphSet, entry->StrokesFile);
    ReloadRecognizer(*entry);
    FillList(dialog);
}

void Close(HWND dialog) {
    MarkStrokesChanged();
    if (const CharsetEntry* entry = CurrentEditEntry(); entry && EditedGlyphSet) {
        WaitCursor wait;
        Train(*EditedGlyphSet, entry->StrokesFile);
    }
    {
        WaitCursor wait;
        delete EditedGlyphSet;  // writes the working glyphs file
        EditedGlyphSet = nullptr;
    }
    EndDialog(dialog, 0);
}

CommandResult Command(HWND dialog, WORD id, WORD) {
    switch (id) {
        case AddButton:
            if (RunEditorDialog(dialog, add_symbol_dialog::Resource, AddSymbolProc, 0) > 0)
                FillList(dialog);
            return CommandResult::Repaint;
        case EditButton:
            if (WCHAR symbol = SelectedSymbol(dialog)) {
                std::u16string text = SymbolText(symbol);
                RunEditorDialog(dialog, edit_symbol_dialog::Resource, EditSymbolProc,
                                reinterpret_cast<LPARAM>(text.c_str()));
            }
            return CommandResult::Repaint;
        case DeleteButton:
            DeleteSelected(dialog);
            return CommandResult::Repaint;
        case OkButton:
        case IDOK:
            Close(dialog);
            return CommandResult::Done;
    }
    return CommandResult::Done;
}

}  // namespace

INT_PTR CALLBACK SymbolEditorProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return EditorDialogMessage(dialog, message, wparam, lparam, Open, Command);
}
