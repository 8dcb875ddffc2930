#include "glyphs_output.h"

#include <filesystem>
#include <stdexcept>

#include "charset/command.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "glyphs/glyph_set.h"

namespace handwriting {

void WriteDrawings(const std::vector<Drawing>& drawings, const std::string& hostPath) {
    charset_tool::UseHostFiles();
    GlyphSet set;
    for (const Drawing& d : drawings) {
        std::vector<GlyphEntry> entries;
        for (const PenStroke& stroke : d.strokes) {
            if (!entries.empty()) entries.push_back(GlyphSeparator);
            for (PenPoint p : stroke)
                entries.push_back({p.x + GlyphFrameLeft, p.y + GlyphFrameTop});
        }
        entries.push_back(GlyphEnd);
        // The glyph file reader keeps at most this many entries of a record.
        if (entries.size() >= GlyphCapacity)
            throw std::runtime_error("a drawing of '" + charset_tool::Utf8(d.symbol) + "' has " +
                                     std::to_string(entries.size()) +
                                     " entries, more than a glyphs file keeps");
        Glyph glyph = AllocateGlyph(entries.size());
        std::copy(entries.begin(), entries.end(), glyph.get());
        set.Glyphs.push_back(std::move(glyph));
        set.GlyphSymbols.push_back(d.symbol);
        set.Symbols.insert(d.symbol);
    }
    // The panel's writer is silent about a file it cannot write: an old file is removed first,
    // so that a file present afterwards is the one just written.
    std::error_code ignored;
    std::filesystem::remove(hostPath, ignored);
    set.WriteGlyphsFile(charset_tool::LayerPath(hostPath).c_str());
    if (!std::filesystem::is_regular_file(hostPath))
        throw charset_tool::FileError("cannot write " + hostPath);
}

std::vector<Drawing> ReadDrawings(const std::string& hostPath) {
    charset_tool::UseHostFiles();
    GlyphSet set;
    charset_tool::ReadGlyphs(hostPath, set);
    std::vector<Drawing> drawings;
    auto symbol = set.GlyphSymbols.begin();
    for (const Glyph& glyph : set.Glyphs) {
        drawings.push_back(Drawing{*symbol++, GlyphStrokes<PenPoint>(glyph.get())});
    }
    return drawings;
}

}  // namespace handwriting
