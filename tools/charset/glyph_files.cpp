#include "charset/glyph_files.h"

#include <platform/file.h>

#include "charset/command.h"
#include "charset/host_files.h"

namespace charset_tool {

void ReadGlyphs(const std::string& hostPath, GlyphSet& set) {
    RequireReadable(hostPath);
    // Opened for reading only: the tool never writes the files it reads, so a read-only one
    // reads as well as any other.
    PFILE* file = _wfopen(LayerPath(hostPath).c_str(), u"r");
    if (!file) throw FileError("cannot read " + hostPath);
    set.ReadGlyphs(file);
    fclose(file);
}

size_t PointCount(const Glyph& glyph) {
    size_t n = 0;
    for (const GlyphEntry* e = glyph.get(); !IsGlyphEnd(*e); ++e)
        if (!IsGlyphSeparator(*e)) ++n;
    return n;
}

}  // namespace charset_tool
