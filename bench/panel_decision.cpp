#include "panel_decision.h"

#include <panel/key_maps.h>
#include <recognition/panel_writing.h>
#include <settings/charsets.h>

namespace bench {
namespace {

std::vector<recognition::InkPoint> Ink(const std::vector<sets::IntPoint>& stroke) {
    std::vector<recognition::InkPoint> ink;
    for (sets::IntPoint p : stroke) ink.push_back({p.x, p.y});
    return ink;
}

Outcome OutcomeOf(const recognition::WrittenStroke& w) {
    Outcome out;
    for (const Match_record& r : w.candidates) out.candidates.push_back({char16_t(r.code), r.score});
    const StrokeDecision& d = w.decision;
    if (d.kind == StrokeDecision::Gesture) {
        out.kind = Outcome::Gesture;
        out.code = d.gesture;
    } else if (d.kind == StrokeDecision::Character) {
        out.kind = Outcome::Character;
        out.code = char16_t(d.character);
    }
    return out;
}

}  // namespace

DrawingResult RunDrawing(Trov_recognizer_impl* set, Trov_recognizer_impl* gestures,
                         const Drawing& drawing, bool punctuation) {
    // The key maps are the panel's, filled as the library's load fills them.
    static const bool keyMapsBuilt = (BuildKeyMaps(), true);
    (void)keyMapsBuilt;
    // The set stands for the letters zone's set or, while punctuation is pending, for Punct;
    // the other sets are not held.
    recognition::PanelSets sets = {};
    sets[punctuation ? Punct : Latin] = set;
    sets[HardCore] = gestures;
    StrokeModes modes;
    modes.charset = punctuation ? Punct : Latin;
    modes.savedCharset = Latin;
    std::vector<std::vector<recognition::InkPoint>> strokes;
    for (const auto& stroke : drawing.strokes) strokes.push_back(Ink(stroke));

    const auto written = recognition::WriteDrawing(sets, modes, true, strokes).strokes;
    DrawingResult result;
    if (written.empty()) return result;
    result.first = OutcomeOf(written.front());
    result.whole = OutcomeOf(written.back());
    result.twoStrokes = written.size() > 1;
    return result;
}

}  // namespace bench
