// Building and inspecting glyphs in tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "glyphs/glyph.h"
#include "glyphs/glyph_set.h"

// A block holding exactly the given entries.
inline Glyph MakeGlyph(const std::vector<GlyphEntry>& entries) {
    Glyph g = AllocateGlyph(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) g[i] = entries[i];
    return g;
}

// The entries of a block up to and including its first end entry.
inline std::vector<GlyphEntry> Entries(const Glyph& g) {
    std::vector<GlyphEntry> out;
    for (const GlyphEntry* e = g.get();; ++e) {
        out.push_back(*e);
        if (IsGlyphEnd(*e)) return out;
    }
}

inline void AddGlyph(GlyphSet& set, WCHAR symbol, const std::vector<GlyphEntry>& entries) {
    set.Glyphs.push_back(MakeGlyph(entries));
    set.GlyphSymbols.push_back(symbol);
    set.Symbols.insert(symbol);
}

inline std::vector<WCHAR> SymbolsOfGlyphs(const GlyphSet& set) {
    return std::vector<WCHAR>(set.GlyphSymbols.begin(), set.GlyphSymbols.end());
}
