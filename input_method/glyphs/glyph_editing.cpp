// The editing operations of a GlyphSet: moving a symbol's glyphs between Glyphs and EditList,
// browsing them through the editors' point buffer, and changing them there.
#include <platform/dialog.h>
#include <platform/window.h>

#include <cstring>
#include <iterator>

#include "glyphs/glyph_set.h"
#include "glyphs/out_of_memory.h"

namespace {

// The view stops at an entry whose x or y is -1; the stored glyph at its first x of -1.
bool StopsView(GlyphEntry e) {
    return e.x == -1 || e.y == -1;
}

size_t ViewEndIndex(const GlyphEntry* entries, size_t limit) {
    size_t n = 0;
    while (n < limit && !StopsView(entries[n])) ++n;
    return n;
}

void MovePoints(GlyphEntry* entries, size_t count, POINT offset) {
    for (size_t i = 0; i < count; ++i) {
        if (IsGlyphSeparator(entries[i])) continue;
        entries[i].x += offset.x;
        entries[i].y += offset.y;
    }
}

}  // namespace

void GlyphSet::FillSymbolList(HWND combo) const {
    for (WCHAR symbol : Symbols) {
        const WCHAR text[2] = {symbol, 0};
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

bool GlyphSet::AddSymbol(WCHAR symbol) {
    return WithOutOfMemoryRule([&] { return Symbols.insert(symbol).second; });
}

void GlyphSet::DeleteSymbol(WCHAR symbol) {
    EditSymbol = symbol;
    EditList.clear();
    EditCursor = EditList.end();
    auto s = GlyphSymbols.begin();
    for (auto g = Glyphs.begin(); g != Glyphs.end();) {
        if (*s == symbol) {
            g = Glyphs.erase(g);
            s = GlyphSymbols.erase(s);
        } else {
            ++g, ++s;
        }
    }
    Symbols.erase(symbol);
}

void GlyphSet::BeginEditSymbol(WCHAR symbol) {
    EditSymbol = symbol;
    EditList.clear();
    auto s = GlyphSymbols.begin();
    for (auto g = Glyphs.begin(); g != Glyphs.end();) {
        if (*s == symbol) {
            auto next = std::next(g);
            EditList.splice(EditList.end(), Glyphs, g);  // moves the node, not the block
            g = next;
            s = GlyphSymbols.erase(s);
        } else {
            ++g, ++s;
        }
    }
    EditCursor = EditList.end();
    Symbols.erase(symbol);
}

void GlyphSet::EndEditSymbol() {
    WithOutOfMemoryRule([&] {
        for (size_t i = 0; i < EditList.size(); ++i) GlyphSymbols.push_back(EditSymbol);
        Symbols.insert(EditSymbol);
    });
    Glyphs.splice(Glyphs.end(), EditList);
    EditCursor = EditList.end();
}

DWORD GlyphSet::GetEditState(int32_t* index, DWORD* count, WCHAR* symbol) const {
    const DWORD n = static_cast<DWORD>(EditList.size());
    *index = EditIndex;
    *count = n;
    *symbol = EditSymbol;
    return n;
}

void GlyphSet::CopyOut(GlyphEntry** buffer, GlyphEntry** end, int capacity) const {
    if (EditCursor == EditList.end() || capacity <= 0) {
        *end = *buffer;
        return;
    }
    const GlyphEntry* g = EditCursor->get();
    // Every block ends at an x of -1, so n stays inside it; a buffer smaller than the glyph gets
    // the leading entries and an end entry in its last place.
    size_t n = ViewEndIndex(g, static_cast<size_t>(-1));
    if (n >= static_cast<size_t>(capacity)) {
        n = capacity - 1;
        std::memcpy(*buffer, g, n * sizeof(GlyphEntry));
        (*buffer)[n] = GlyphEnd;
    } else {
        std::memcpy(*buffer, g, (n + 1) * sizeof(GlyphEntry));
    }
    *end = *buffer + n;
}

void GlyphSet::FirstGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity) {
    if (EditList.empty()) {
        *end = *buffer;
        return;
    }
    EditCursor = EditList.begin();
    EditIndex = 1;
    CopyOut(buffer, end, capacity);
}

void GlyphSet::NextGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity) {
    if (EditList.empty()) {
        *end = *buffer;
        return;
    }
    if (EditCursor != EditList.end()) ++EditCursor;
    ++EditIndex;
    if (EditCursor == EditList.end()) {
        EditCursor = EditList.begin();
        EditIndex = 1;
    }
    CopyOut(buffer, end, capacity);
}

void GlyphSet::PreviousGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity) {
    if (EditList.empty()) {
        *end = *buffer;
        return;
    }
    if (EditCursor == EditList.begin()) {
        EditCursor = EditList.end();
        EditIndex = static_cast<int32_t>(EditList.size()) + 1;
    }
    --EditCursor;
    --EditIndex;
    CopyOut(buffer, end, capacity);
}

void GlyphSet::CopyCurrentGlyph(GlyphEntry** buffer, GlyphEntry** end, int capacity) {
    CopyOut(buffer, end, capacity);
}

void GlyphSet::AppendGlyph(GlyphEntry** buffer, int capacity, POINT offset) {
    // The buffer's capacity only bounds the search for its end entry: a drawing without one
    // is ended at the buffer's last entry rather than read past it.
    const size_t limit = capacity > 0 ? static_cast<size_t>(capacity) : 1;
    size_t n = GlyphEndIndex(*buffer, limit);
    if (n == limit) n = limit - 1;
    Glyph glyph = AllocateGlyph(n + 1);
    std::memcpy(glyph.get(), *buffer, n * sizeof(GlyphEntry));
    glyph[n] = IsGlyphEnd((*buffer)[n]) ? (*buffer)[n] : GlyphEnd;
    MovePoints(glyph.get(), n, offset);
    WithOutOfMemoryRule([&] { EditList.push_back(std::move(glyph)); });
    if (EditList.size() == 1) EditCursor = EditList.begin();
}

void GlyphSet::ReplaceCurrentGlyph(GlyphEntry** buffer, GlyphEntry** /*end*/, int capacity,
                                   POINT offset) {
    if (EditCursor == EditList.end()) return;
    const size_t limit = capacity > 0 ? static_cast<size_t>(capacity) : 1;
    size_t n = ViewEndIndex(*buffer, limit);
    if (n == limit) n = limit - 1;
    Glyph& glyph = *EditCursor;
    ResizeGlyph(glyph, n + 1);
    std::memcpy(glyph.get(), *buffer, n * sizeof(GlyphEntry));
    // The copy stops at an x or a y of -1, but the file writer, training and AppendGlyph stop
    // only at an x of -1; a stopping entry that is not already an end becomes GlyphEnd, so every
    // reader ends the glyph where the view does and none reads past the block.
    glyph[n] = IsGlyphEnd((*buffer)[n]) ? (*buffer)[n] : GlyphEnd;
    MovePoints(glyph.get(), n, offset);
}

void GlyphSet::DeleteCurrentGlyph() {
    if (EditList.empty() || EditCursor == EditList.end()) return;
    EditCursor = EditList.erase(EditCursor);
}
