// The edit-symbol dialog (resource 105): the glyphs of one symbol, one at a time, in ViewFrame.
#include <platform/window.h>

#include "editors/editor_dialogs.h"
#include "editors/stroke_buffer.h"
#include "editors/stroke_editor.h"
#include "editors/symbol_editor.h"
#include "glyphs/glyph_set.h"
#include "glyphs/training.h"
#include "resources/dialogs/dialog_ids.h"

namespace {

using namespace edit_symbol_dialog;
// The most glyphs a symbol gets through the editor.
constexpr DWORD MaxGlyphs = 5;

void UpdateControls(HWND dialog) {
    int32_t index = 0;
    DWORD count = 0;
    WCHAR symbol = 0;
    EditedGlyphSet->GetEditState(&index, &count, &symbol);
    EnableWindow(GetDlgItem(dialog, AddButton), count < MaxGlyphs);
    EnableWindow(GetDlgItem(dialog, PreviousButton), count >= 2);
    EnableWindow(GetDlgItem(dialog, NextButton), count >= 2);
    EnableWindow(GetDlgItem(dialog, RedrawButton), count >= 1);
    EnableWindow(GetDlgItem(dialog, DeleteButton), count >= 1);
    SetDlgItemTextW(dialog, SymbolLabel, ShownSymbol(symbol).c_str());
    std::u16string counter = count == 0 ? FormatText(u"0 из %d", 0, {0})
                                        : FormatText(u"%d из %d", 0, {index, long(count)});
    SetDlgItemTextW(dialog, Counter, counter.c_str());
}

void Refresh(HWND dialog) {
    UpdateControls(dialog);
    InvalidateRect(dialog, nullptr, TRUE);
}

void DrawGlyph(HWND dialog, StrokeEditorMode mode) {
    RunEditorDialog(dialog, stroke_editor_dialog::Resource, StrokeEditorProc, mode);
    EditedGlyphSet->FirstGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity);
    Refresh(dialog);
}

void DeleteGlyph(HWND dialog) {
    EditedGlyphSet->DeleteCurrentGlyph();
    EditedGlyphSet->FirstGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity);
    MarkStrokesChanged();
    if (const CharsetEntry* entry = CurrentEditEntry()) {
        Train(*EditedGlyphSet, entry->StrokesFile);
        ReloadRecognizer(*entry);
    }
    Refresh(dialog);
}

void Open(HWND dialog, LPARAM param) {
    InitDoneButton(dialog);
    const auto* text = reinterpret_cast<const WCHAR*>(param);
    EditedGlyphSet->BeginEditSymbol(text ? text[0] : 0);
    EditedGlyphSet->FirstGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity);
    Refresh(dialog);
}

CommandResult Command(HWND dialog, WORD id, WORD) {
    switch (id) {
        case PreviousButton:
            EditedGlyphSet->PreviousGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity);
            Refresh(dialog);
            return CommandResult::Repaint;
        case NextButton:
            EditedGlyphSet->NextGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity);
            Refresh(dialog);
            return CommandResult::Repaint;
        case AddButton:
            DrawGlyph(dialog, ModeAdd);
            return CommandResult::Repaint;
        case RedrawButton:
            DrawGlyph(dialog, ModeReplace);
            return CommandResult::Repaint;
        case DeleteButton:
            DeleteGlyph(dialog);
            return CommandResult::Repaint;
        case OkButton:
        case IDOK:
            EditedGlyphSet->EndEditSymbol();
            EndDialog(dialog, 0);
            return CommandResult::Done;
    }
    return CommandResult::Done;
}

}  // namespace

INT_PTR CALLBACK EditSymbolProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return GlyphDialogMessage(dialog, message, wparam, lparam, ViewFrame, Open, Command);
}
