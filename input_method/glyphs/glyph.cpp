#include "glyphs/glyph.h"

#include <platform/process.h>

#include <cstdlib>

void GlyphBlockFree::operator()(GlyphEntry* block) const {
    std::free(block);
}

Glyph AllocateGlyph(size_t entries) {
    // malloc rather than new[]: ResizeGlyph grows and shrinks blocks in place where it can.
    auto* block =
        static_cast<GlyphEntry*>(std::malloc((entries ? entries : 1) * sizeof(GlyphEntry)));
    if (!block) platform::ExitOutOfMemory();
    return Glyph(block);
}

void ResizeGlyph(Glyph& glyph, size_t entries) {
    auto* block = static_cast<GlyphEntry*>(
        std::realloc(glyph.get(), (entries ? entries : 1) * sizeof(GlyphEntry)));
    if (!block) platform::ExitOutOfMemory();
    glyph.release();
    glyph.reset(block);
}

size_t GlyphEndIndex(const GlyphEntry* entries, size_t limit) {
    size_t n = 0;
    while (n < limit && !IsGlyphEnd(entries[n])) ++n;
    return n;
}
