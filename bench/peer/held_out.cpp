#include "held_out.h"

#include "alphabet/alphabet.h"
#include "hand.h"

namespace peer {

std::vector<Drawing> DrawingsOf(const GlyphSet& set) {
    std::vector<Drawing> drawings;
    auto symbol = set.GlyphSymbols.begin();
    for (const Glyph& glyph : set.Glyphs) {
        Drawing d;
        d.symbol = *symbol++;
        d.strokes = GlyphStrokes<recognition::InkPoint>(glyph.get());
        std::erase_if(d.strokes, [](const auto& s) { return s.empty(); });
        if (!d.strokes.empty()) drawings.push_back(std::move(d));
    }
    return drawings;
}

std::vector<Drawing> SimulatedDrawings(const std::filesystem::path& alphabet, int perSymbol,
                                       uint64_t seed) {
    const sets::Alphabet source = sets::LoadAlphabet(alphabet);
    bench::Hand hand(seed);
    std::vector<Drawing> drawings;
    for (char16_t symbol : source.symbols) {
        const std::vector<const sets::Way*> ways = sets::WaysOf(source, symbol);
        for (int i = 0; i < perSymbol; ++i) {
            const bench::Drawing written = hand.Write(*ways[i % ways.size()]);
            Drawing d;
            d.symbol = symbol;
            for (const auto& stroke : written.strokes) {
                d.strokes.emplace_back();
                for (sets::IntPoint p : stroke) d.strokes.back().push_back({p.x, p.y});
            }
            drawings.push_back(std::move(d));
        }
    }
    return drawings;
}

}  // namespace peer
