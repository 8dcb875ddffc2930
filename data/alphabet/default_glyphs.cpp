#include "default_glyphs.h"

#include <algorithm>
#include <cmath>

namespace sets {
namespace {

constexpr double Pi = 3.14159265358979323846;

bool IsTap(const Way& way) {
    return way.strokes.size() == 1 && way.strokes[0].size() == 1;
}

struct Slot {
    double top, height;
};

}  // namespace

int SamplesForWay(int index, int ways) {
    const int share = MaxSamplesPerSymbol / ways + (index < MaxSamplesPerSymbol % ways ? 1 : 0);
    return std::max(MinSamplesPerWay, share);
}

std::vector<Placement> PlacementsFor(int samples, double aspect) {
    // The matcher tolerates 18 pixels at a stroke's start and 20 at its end; these boxes keep
    // every size from 30 to 75 pixels within that reach somewhere in the field.
    static const Slot order[] = {{16, 46}, {30, 34}, {8, 40}, {36, 40}, {4, 70}};
    static const Slot alone = {16, 46};
    std::vector<Placement> out;
    for (int i = 0; i < samples && i < 5; ++i) {
        Slot s = samples == 1 ? alone : order[i];
        out.push_back(Centred(s.top, s.height, s.height * aspect));
    }
    return out;
}

std::vector<double> TapHeights(int samples) {
    static const double heights[] = {8, 44, 72, 26, 58};
    return {heights, heights + std::min(samples, 5)};
}

std::vector<SymbolGlyph> DefaultGlyphs(const Alphabet& alphabet) {
    std::vector<SymbolGlyph> out;
    for (char16_t symbol : alphabet.symbols) {
        std::vector<const Way*> ways = WaysOf(alphabet, symbol);
        const int k = static_cast<int>(ways.size());
        for (int w = 0; w < k; ++w) {
            const int samples = SamplesForWay(w, k);
            const Way& way = *ways[w];
            if (IsTap(way)) {
                for (double y : TapHeights(samples)) {
                    out.push_back({symbol, {{FrameWidth / 2, static_cast<int>(y)}}});
                }
                continue;
            }
            std::vector<Placement> placements = PlacementsFor(samples, 0.9);
            if (alphabet.slantDegrees > 0) {
                // The matcher follows the stroke's directions, which a lean of more than about
                // ten degrees moves beyond what it accepts from an upright glyph.
                Placement leaning = placements.front();
                leaning.slant = std::tan(alphabet.slantDegrees * Pi / 180);
                placements.push_back(leaning);
            }
            for (const Placement& p : placements) {
                std::vector<std::vector<IntPoint>> strokes;
                for (const auto& stroke : Place(way, p)) {
                    strokes.push_back(PenSamples(stroke, DefaultSpacing));
                }
                out.push_back({symbol, GlyphEntries(strokes)});
            }
        }
    }
    return out;
}

}  // namespace sets
