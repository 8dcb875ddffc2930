#include "generate_defaults.h"

#include <platform/file.h>

#include <stdexcept>

#include "alphabet/default_glyphs.h"
#include "charset/host_files.h"
#include "glyphs/glyph_set.h"
#include "glyphs/training.h"

namespace sets {
namespace {

// One default glyph as the symbol editor holds it in memory: points in the edit dialog's client
// coordinates (the file's plus the frame corner), separators as they are, an end mark last.
Glyph MemoryGlyph(const SymbolGlyph& g) {
    Glyph block = AllocateGlyph(g.entries.size() + 1);
    size_t i = 0;
    for (IntPoint p : g.entries) {
        block[i++] = p == GlyphSeparatorMark
                         ? GlyphSeparator
                         : GlyphEntry{p.x + GlyphFrameLeft, p.y + GlyphFrameTop};
    }
    block[i] = GlyphEnd;
    return block;
}

void RequireWritten(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) throw std::runtime_error(file.string() + ": not written");
}

}  // namespace

const std::vector<std::string>& SetStems() {
    static const std::vector<std::string> stems = {"eng", "rus", "nums", "hard", "punct"};
    return stems;
}

std::vector<std::filesystem::path> GenerateDefaults(const std::filesystem::path& alphabets,
                                                    const std::filesystem::path& outDir) {
    charset_tool::UseHostFiles();
    std::vector<std::filesystem::path> written;
    for (const std::string& stem : SetStems()) {
        const Alphabet alphabet = LoadAlphabet(alphabets / (stem + ".txt"));
        GlyphSet set;  // bound to no file: it is written explicitly below
        for (const SymbolGlyph& g : DefaultGlyphs(alphabet)) {
            set.Glyphs.push_back(MemoryGlyph(g));
            set.GlyphSymbols.push_back(g.symbol);
            set.Symbols.insert(g.symbol);
        }
        const auto glyphs = outDir / ("__trov_glyphs_" + stem + ".txt");
        const auto strokes = outDir / ("__trov_strokes_" + stem + ".txt");
        std::filesystem::remove(glyphs);
        std::filesystem::remove(strokes);
        set.WriteGlyphsFile(charset_tool::LayerPath(glyphs.string()).c_str());
        Train(set, charset_tool::LayerPath(strokes.string()).c_str());
        RequireWritten(glyphs);
        RequireWritten(strokes);
        written.push_back(glyphs);
        written.push_back(strokes);
    }
    return written;
}

}  // namespace sets
