// The symbol editor (resource 106) and the two dialogs it opens: add-symbol (104) and
// edit-symbol (105). They share the one GlyphSet the symbol editor holds open.
#pragma once

#include <platform/dialog.h>

class GlyphSet;

// The set under edit: created when the symbol editor opens (reading the working glyphs file of
// the row CurrentEditCharset names) and destroyed when it closes (writing the file back); null
// otherwise.
extern GlyphSet* EditedGlyphSet;

INT_PTR CALLBACK SymbolEditorProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Result 1 when a symbol was added (and edited), 0 otherwise.
INT_PTR CALLBACK AddSymbolProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Creation parameter: the symbol's text (its first code unit is the symbol, as stored).
INT_PTR CALLBACK EditSymbolProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
