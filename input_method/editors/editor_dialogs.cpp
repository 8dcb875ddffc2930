#include "editors/editor_dialogs.h"

#include <platform/module.h>
#include <platform/shell.h>
#include <platform/window.h>

#include "editors/glyph_view.h"
#include "editors/stroke_buffer.h"
#include "editors/symbol_editor.h"
#include "panel/charset_recognizer.h"
#include "settings/settings_store.h"

INT_PTR RunModuleDialog(HINSTANCE instance, int id, DLGPROC proc, LPARAM param) {
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (!resource) return -1;
    HGLOBAL loaded = LoadResource(instance, resource);
    auto dialog_template = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    if (!dialog_template) return -1;
    return DialogBoxIndirectParamW(instance, dialog_template, nullptr, proc, param);
}

INT_PTR RunEditorDialog(HWND from, int id, DLGPROC proc, LPARAM param) {
    return RunModuleDialog(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(from, GWLP_HINSTANCE)), id,
                           proc, param);
}

void InitDoneButton(HWND dialog) {
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = SHIDIF_DONEBUTTON;
    SHInitDialog(&info);
}

INT_PTR EditorDialogMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam,
                            DialogOpen open, DialogCommand command) {
    switch (message) {
        case WM_INITDIALOG:
            open(dialog, lparam);
            return TRUE;
        case WM_LBUTTONDOWN:
            return TRUE;
        case WM_COMMAND:
            if (command(dialog, LOWORD(wparam), HIWORD(wparam)) == CommandResult::Repaint)
                UpdateWindow(dialog);
            return TRUE;
    }
    return FALSE;
}

INT_PTR GlyphDialogMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam,
                           const RECT& frame, DialogOpen open, DialogCommand command,
                           DialogPen pen) {
    if (!EditedGlyphSet || !StrokeBuffer) {
        if (message == WM_INITDIALOG || (message == WM_COMMAND && LOWORD(wparam) == IDOK))
            EndDialog(dialog, 0);
        return FALSE;
    }
    switch (message) {
        case WM_PAINT:
            PaintGlyphView(dialog, frame);
            return TRUE;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            if (!pen) break;
            pen(dialog, message, lparam);
            return TRUE;
    }
    return EditorDialogMessage(dialog, message, wparam, lparam, open, command);
}

const CharsetEntry* CurrentEditEntry() {
    if (CurrentEditCharset < 0 || CurrentEditCharset >= CharsetTableSize) return nullptr;
    return &CharsetTable[CurrentEditCharset];
}

WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    SetCursor(previous_);
}

std::u16string SymbolText(WCHAR symbol) {
    return std::u16string(1, symbol);
}

std::u16string ShownSymbol(WCHAR symbol) {
    std::u16string text = SymbolText(symbol);
    CharUpperBuffW(text.data(), 1);
    return text;
}

WCHAR SymbolOfText(const WCHAR* text) {
    WCHAR symbol = text ? text[0] : 0;
    CharLowerBuffW(&symbol, 1);
    return symbol;
}

std::u16string FormatText(const char16_t* pattern, WCHAR symbol,
                          std::initializer_list<long> numbers) {
    std::u16string out;
    auto number = numbers.begin();
    for (const char16_t* p = pattern; *p; ++p) {
        if (p[0] == u'%' && p[1] == u'c') {
            out.push_back(symbol);
            ++p;
        } else if (p[0] == u'%' && p[1] == u'd' && number != numbers.end()) {
            for (char c : std::to_string(*number++)) out.push_back(static_cast<char16_t>(c));
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

void MarkStrokesChanged() {
    SettingsRecord settings;
    LoadSettings(settings);
    settings.IsNeedUpdate = 1;
    SaveSettings(settings);
}

void ReloadRecognizer(const CharsetEntry& entry) {
    if (CharsetRecognizer* r = GetCharsetRecognizer(entry.CharsetId, true))
        LoadStrokesFile(*r, entry.StrokesFile);
}
