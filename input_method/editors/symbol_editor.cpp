#include "editors/symbol_editor.h"

#include <platform/dialog.h>
#include <platform/file.h>
#include <platform/window.h>

#include "editors/editor_dialogs.h"
#include "glyphs/glyph_set.h"
#include "glyphs/training.h"

GlyphSet* EditedGlyphSet = nullptr;

namespace {

constexpr int SetName = 1015;
constexpr int SymbolCombo = 1014;
constexpr int AddButton = 1010;
constexpr int EditButton = 1011;
constexpr int DeleteButton = 1012;
constexpr int OkButton = 1003;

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

void Open(HWND dialog) {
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

}  // namespace

INT_PTR CALLBACK SymbolEditorProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Open(dialog);
            return TRUE;
        case WM_LBUTTONDOWN:
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case AddButton:
                    if (RunEditorDialog(dialog, AddSymbolDialogId, AddSymbolProc, 0) > 0)
                        FillList(dialog);
                    break;
                case EditButton:
                    if (WCHAR symbol = SelectedSymbol(dialog)) {
                        std::u16string text = SymbolText(symbol);
                        RunEditorDialog(dialog, EditSymbolDialogId, EditSymbolProc,
                                        reinterpret_cast<LPARAM>(text.c_str()));
                    }
                    break;
                case DeleteButton:
                    DeleteSelected(dialog);
                    break;
                case OkButton:
                case IDOK:
                    Close(dialog);
                    return TRUE;
                default:
                    return TRUE;
            }
            UpdateWindow(dialog);
            return TRUE;
    }
    return FALSE;
}
