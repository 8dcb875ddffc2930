#include "default_glyphs.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace sets {
namespace {

constexpr double Pi = 3.14159265358979323846;

bool IsTap(const Way& way) {
    return way.strokes.size() == 1 && way.strokes[0].size() == 1;
}

struct Slot {
    double top, height;
};

// The common size in the middle of the field, smaller writing high and smaller writing low. The
// matcher tolerates 18 pixels at a stroke's start and 20 at its end, so together they reach
// every size from about 30 to 75 pixels wherever a writer puts it.
constexpr Slot Middle{16, 46}, SmallHigh{8, 40}, SmallLow{30, 34};
// Where a symbol has a single way, its glyphs also cover writing at its usual proportion, low in
// the field and very large: such a symbol has the room in the matcher's time and the engine's
// file, and the gestures, each one straight line, are read by their length.
constexpr Slot Low{36, 40}, Large{4, 70};

// Narrow and wide writing: the matcher follows the directions along the stroke, and the
// diagonals and arcs of one way turn by more than it accepts between a narrow hand and a wide
// one. A symbol written several ways in a leaning set carries at each size the proportions that
// earned their glyphs on the independent test writing (each one left out in turn): narrow
// writing in the middle and low, with wide or square writing beside it, but the high size only
// square upright and only narrow leaning, where leaning hands write narrow. A symbol written one
// way, and every symbol of a set without leaning glyphs, has the room for every size narrow and
// wide. The wider one comes first: a symbol's first glyph is the one the editor shows, and a
// very narrow letter can be no more than a straight line.
struct SlotProportions {
    Slot slot;
    std::span<const double> proportions;
};
constexpr double SquareNarrow[] = {1.0, 0.7}, WideNarrow[] = {1.15, 0.7}, Square[] = {1.0},
                 Narrow[] = {0.7};
constexpr SlotProportions Upright[] = {
    {Middle, SquareNarrow}, {SmallHigh, Square}, {SmallLow, WideNarrow}};
constexpr SlotProportions EveryProportion[] = {
    {Middle, WideNarrow}, {SmallHigh, WideNarrow}, {SmallLow, WideNarrow}};
constexpr SlotProportions Leaning[] = {{Middle, WideNarrow}, {SmallHigh, Narrow}};

constexpr double UsualProportion = 0.9;

void AddProportions(const SlotProportions& s, double slant, bool fixed,
                    std::vector<Placement>& out) {
    static constexpr double usual[] = {UsualProportion};
    for (double aspect : fixed ? std::span<const double>(usual) : s.proportions) {
        Placement p = Centred(s.slot.top, s.slot.height, s.slot.height * aspect);
        p.slant = slant;
        out.push_back(p);
    }
}

}  // namespace

std::vector<Placement> UprightPlacements(bool fixedProportion, bool everyProportion) {
    std::vector<Placement> out;
    for (const SlotProportions& s : everyProportion ? std::span(EveryProportion) : std::span(Upright))
        AddProportions(s, 0, fixedProportion, out);
    return out;
}

Placement PlainPlacement() {
    return Centred(Middle.top, Middle.height, Middle.height * UsualProportion);
}

std::vector<Placement> SingleWayPlacements(bool fixedProportion) {
    std::vector<Placement> out;
    if (!fixedProportion) out.push_back(PlainPlacement());
    for (Slot s : {Low, Large}) out.push_back(Centred(s.top, s.height, s.height * UsualProportion));
    return out;
}

std::vector<Placement> LeaningPlacements(double slantDegrees, bool fixedProportion) {
    // Low small writing is left upright only: leaning, it read no more of the test writing, and
    // every glyph costs matching time and room in the engine's 1 MiB of a strokes file.
    std::vector<Placement> out;
    const double slant = std::tan(slantDegrees * Pi / 180);
    for (const SlotProportions& s : Leaning) AddProportions(s, slant, fixedProportion, out);
    return out;
}

std::vector<double> TapHeights() {
    return {8, 44, 72, 26, 58};
}

std::vector<SymbolGlyph> DefaultGlyphs(const Alphabet& alphabet) {
    const bool fixed = alphabet.fixedProportion;
    const bool leans = alphabet.slantDegrees > 0;
    // The matcher follows the stroke's directions, which a lean of more than about ten degrees
    // moves beyond what it accepts from an upright glyph.
    const std::vector<Placement> leaning =
        leans ? LeaningPlacements(alphabet.slantDegrees, fixed) : std::vector<Placement>{};
    const std::vector<Placement> singleWay = SingleWayPlacements(fixed);
    std::vector<SymbolGlyph> out;
    auto place = [&out](char16_t symbol, const Way& way, const std::vector<Placement>& ps) {
        for (const Placement& p : ps) {
            std::vector<std::vector<IntPoint>> strokes;
            for (const auto& stroke : Place(way, p)) {
                strokes.push_back(PenSamples(stroke, DefaultSpacing));
            }
            out.push_back({symbol, GlyphEntries(strokes)});
        }
    };
    for (char16_t symbol : alphabet.symbols) {
        const std::vector<const Way*> ways = WaysOf(alphabet, symbol);
        const std::vector<Placement> upright = UprightPlacements(fixed, !leans || ways.size() == 1);
        for (const Way* way : ways) {
            if (IsTap(*way)) {
                for (double y : TapHeights()) {
                    out.push_back({symbol, {{FrameWidth / 2, static_cast<int>(y)}}});
                }
                continue;
            }
            place(symbol, *way, upright);
            place(symbol, *way, leaning);
            if (ways.size() == 1) place(symbol, *way, singleWay);
        }
    }
    return out;
}

}  // namespace sets
