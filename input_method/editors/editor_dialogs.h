// What the editor dialogs share: opening one of them from another, the title-bar OK, the wait
// cursor, symbols as they are shown, and telling the panel and this process's recognizer that a
// set's strokes file changed.
#pragma once

#include <platform/dialog.h>

#include <string>

#include "settings/charsets.h"

// Runs dialog `id` (a Resource of resources/dialogs/dialog_ids.h) of the module `instance` (null:
// the program), modally and without an owner; its result, or -1 when it could not be shown.
INT_PTR RunModuleDialog(HINSTANCE instance, int id, DLGPROC proc, LPARAM param);
// The same for the module that the window `from` came from.
INT_PTR RunEditorDialog(HWND from, int id, DLGPROC proc, LPARAM param);

// SHInitDialog with SHIDIF_DONEBUTTON only.
void InitDoneButton(HWND dialog);

// What an editor dialog's command did: Repaint when the dialog shows the change at once.
enum class CommandResult { Repaint, Done };
using DialogOpen = void (*)(HWND dialog, LPARAM param);
using DialogCommand = CommandResult (*)(HWND dialog, WORD id, WORD code);

// The part every editor dialog's procedure shares: WM_INITDIALOG goes to open with the dialog's
// parameter; a tap on the dialog's own surface is taken (WM_LBUTTONDOWN); WM_COMMAND goes to
// command with the control id and the notification code, and after Repaint the dialog is
// updated at once. TRUE for these messages, FALSE for every other.
INT_PTR EditorDialogMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam,
                            DialogOpen open, DialogCommand command);

// The pen on a dialog's surface: WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP and its lParam.
using DialogPen = void (*)(HWND dialog, UINT message, LPARAM lparam);

// The part the two glyph dialogs (edit symbol, stroke editor) share. They need the edited set and
// the stroke buffer; without them (never so in the editors' chain) the dialog ends at once, on
// WM_INITDIALOG or the title-bar OK, and handles nothing (FALSE). Otherwise WM_PAINT paints the
// glyph view in frame, the pen goes to pen when one is given (TRUE), and the rest is
// EditorDialogMessage.
INT_PTR GlyphDialogMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam,
                           const RECT& frame, DialogOpen open, DialogCommand command,
                           DialogPen pen = nullptr);

// The row CurrentEditCharset names, or null when it names none.
const CharsetEntry* CurrentEditEntry();

// Shows the wait cursor for its lifetime.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR previous_;
};

// One symbol as text, as stored and in upper case for showing it.
std::u16string SymbolText(WCHAR symbol);
std::u16string ShownSymbol(WCHAR symbol);
// The first code unit of text after lower-casing it (0 for empty text).
WCHAR SymbolOfText(const WCHAR* text);
// text with every "%c" replaced by the symbol and every "%d" by the next number.
std::u16string FormatText(const char16_t* pattern, WCHAR symbol,
                          std::initializer_list<long> numbers = {});

// LoadSettings, IsNeedUpdate := 1, SaveSettings.
void MarkStrokesChanged();
// Recreates the recognizer of the entry's set in this process and loads its working strokes file.
void ReloadRecognizer(const CharsetEntry& entry);
