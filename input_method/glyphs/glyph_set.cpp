#include "glyphs/glyph_set.h"

#include "glyphs/out_of_memory.h"

// EditCursor comes before EditList in the record, so it is pointed at the list once both exist.
GlyphSet::GlyphSet() {
    EditCursor = EditList.end();
}

GlyphSet::GlyphSet(CharsetEntry entry) : GlyphSet() {
    if (entry.GlyphsFile) WithOutOfMemoryRule([&] { GlyphsFile = entry.GlyphsFile; });
    if (!GlyphsFile.empty()) ReadGlyphsFile(GlyphsFile.c_str());
}

GlyphSet::~GlyphSet() {
    if (!GlyphsFile.empty()) WriteGlyphsFile(GlyphsFile.c_str());
}
