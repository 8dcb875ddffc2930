#include "charset/glyph_files.h"

#include "charset/host_files.h"

namespace charset_tool {

void ReadGlyphs(const std::string& hostPath, GlyphSet& set) {
    RequireReadable(hostPath);
    set.ReadGlyphsFile(LayerPath(hostPath).c_str());
}

size_t PointCount(const Glyph& glyph) {
    size_t n = 0;
    for (const GlyphEntry* e = glyph.get(); !IsGlyphEnd(*e); ++e)
        if (!IsGlyphSeparator(*e)) ++n;
    return n;
}

}  // namespace charset_tool
