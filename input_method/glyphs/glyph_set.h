// GlyphSet: the in-memory glyphs file of one character set, and the operations the symbol
// editors change it through.
//
// The editor creates a GlyphSet from the CharsetEntry of the set it opens: construction reads
// the entry's glyphs file, destruction writes it back whole. Between the two, the glyphs live
// only here. Each Glyph block belongs to exactly one of the two lists at a time and is moved, not
// copied, between them. All use is on one thread; nothing is locked.
//
// Editing a symbol moves its glyphs out of Glyphs into EditList (BeginEditSymbol), where they are
// browsed, appended, replaced and deleted through the editors' point buffer, and back to the end
// of Glyphs (EndEditSymbol). The browse, append, replace, delete-current and state operations are
// used only between BeginEditSymbol and EndEditSymbol; CopyCurrentGlyph and ReplaceCurrentGlyph
// only while EditCursor designates an element; FillSymbolList, AddSymbol and DeleteSymbol only
// while no symbol is under edit.
//
// Buffer arguments are the editors' point buffer: `buffer` is the location of its start pointer,
// `end` the location of its end pointer (DrawEnd), `capacity` its number of entries.
#pragma once

#include <platform/file.h>
#include <platform/wintypes.h>

#include <list>
#include <set>
#include <string>

#include "glyphs/glyph.h"
#include "settings/charsets.h"

class GlyphSet {
  public:
    // Reads entry.GlyphsFile; the set is written back there when destroyed.
    explicit GlyphSet(CharsetEntry entry);
    // A set bound to no file, for tools that read and write files explicitly: its destructor
    // writes nothing.
    GlyphSet();
    // Writes the glyphs file (when bound to one) and frees the glyphs. Glyphs still under edit are
    // neither written nor kept: the editor ends every edit before it destroys the set.
    virtual ~GlyphSet();
    GlyphSet(const GlyphSet&) = delete;
    GlyphSet& operator=(const GlyphSet&) = delete;

    // Appends the records of a glyphs file, opened for update as the file it will be written
    // back to. A file that cannot be opened adds nothing; damaged text adds what can be read and
    // never overruns the record buffers; a record with a point outside the bounds no writing
    // reaches (IsGlyphEntryInBounds) is left out.
    void ReadGlyphsFile(LPCWSTR path);
    // The same reading from a stream that the caller opened (for reading only, say) and closes.
    void ReadGlyphs(PFILE* file);
    // Writes every element of Glyphs as one record. The old file is replaced only once the new
    // text is complete; a file that cannot be opened or stored is left as it was, and the result
    // is false.
    bool WriteGlyphsFile(LPCWSTR path) const;

    // Sends the combo box one CB_ADDSTRING per symbol, in ascending code order, then CB_SETCURSEL
    // 0.
    void FillSymbolList(HWND combo) const;
    // Inserts a symbol without glyphs; false (and no change) if the set holds it already.
    bool AddSymbol(WCHAR symbol);
    // Frees every glyph of the symbol and removes it from Symbols; EditSymbol becomes symbol.
    void DeleteSymbol(WCHAR symbol);
    // Moves the symbol's glyphs, in their order, into EditList and removes it from Symbols.
    void BeginEditSymbol(WCHAR symbol);
    // Moves EditList to the end of Glyphs under EditSymbol and puts the symbol back into Symbols
    // (also when it has no glyph left).
    void EndEditSymbol();
    // Stores EditIndex, the number of glyphs under edit and EditSymbol; returns that number.
    DWORD GetEditState(int32_t* index, DWORD* count, WCHAR* symbol) const;

    // Copy-out: the current glyph up to its first entry whose x or y is -1, that entry included,
    // to the start of the buffer; *end points at the copied stopping entry. With EditList empty
    // the browse operations copy nothing and set *end to the buffer start.
    void FirstGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity);
    void NextGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity);      // wraps to the first
    void PreviousGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity);  // wraps to the last
    void CopyCurrentGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity);

    // Appends the buffer's drawing, up to its first entry whose x is -1, to EditList, every point
    // moved by offset. The first glyph of an empty EditList becomes current.
    void AppendGlyph(GlyphEntry** buffer, int capacity, POINT offset);
    // Replaces the current glyph by the buffer's drawing, up to its first entry whose x or y is
    // -1, every point moved by offset.
    void ReplaceCurrentGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity, POINT offset);
    // Frees the current glyph; the next one (or the position past the last) becomes current.
    void DeleteCurrentGlyph();

    std::list<Glyph>::iterator EditCursor;  // current glyph of EditList, or its end
    std::list<Glyph> Glyphs;    // every glyph but those under edit: file order, edited ones last
    std::list<Glyph> EditList;  // the glyphs of the symbol under edit
    std::list<WCHAR> GlyphSymbols;  // the symbol of each element of Glyphs, element by element
    std::set<WCHAR> Symbols;        // the set's symbols, ascending; may hold one without glyphs
    WCHAR EditSymbol = 0;           // the symbol under edit, or the one last deleted
    int32_t EditIndex = 0;          // 1-based number of the current glyph, set by browsing
    std::u16string GlyphsFile;      // read at creation, written at destruction; empty: no file

  private:
    void CopyOut(GlyphEntry** buffer, GlyphEntry** end, int capacity) const;
};
