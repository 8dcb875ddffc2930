#include "panel_decision.h"

#include <panel/key_maps.h>
#include <panel/stroke_decision.h>
#include <settings/charsets.h>

namespace bench {
namespace {

std::vector<Candidate> Match(Trov_recognizer_impl* r) {
    Match_record records[30];
    int32_t count = 0, begin = 0, end = 0;
    trov_match_single_symbol(r, records, 30, &count, &begin, &end);
    std::vector<Candidate> out;
    for (int32_t i = 0; i < count && i < 30; ++i)
        out.push_back({records[i].code, records[i].score});
    return out;
}

void Point(Trov_recognizer_impl* r, sets::IntPoint p) {
    int32_t xy[2] = {p.x, p.y};
    trov_pen_move(r, xy, 1);
}

}  // namespace

Outcome Decide(const std::vector<Candidate>& gestures, const std::vector<Candidate>& set,
               bool continued, bool punctuation, const std::vector<Candidate>* laterStrokesAlone) {
    // The key maps are the panel's, filled as the library's load fills them.
    static const bool keyMapsBuilt = (BuildKeyMaps(), true);
    (void)keyMapsBuilt;
    StrokeInput in;
    if (!gestures.empty()) in.gesture = {gestures.front().code, gestures.front().score};
    if (!set.empty()) in.character = {set.front().code, set.front().score};
    in.continued = continued;
    in.modes.charset = punctuation ? Punct : Latin;
    in.modes.savedCharset = Latin;
    StrokeDecision d = DecideStroke(in);
    if (d.kind == StrokeDecision::ReadLaterStrokes) {
        in.laterStrokesRead = true;
        if (laterStrokesAlone && !laterStrokesAlone->empty())
            in.laterStrokes = laterStrokesAlone->front().code;
        d = DecideStroke(in);
    }
    Outcome out;
    out.candidates = set;
    out.endsCharacter = d.endsCharacter;
    if (d.kind == StrokeDecision::Gesture) {
        out.kind = Outcome::Gesture;
        out.code = d.gesture;
    } else if (d.kind == StrokeDecision::Character) {
        out.kind = Outcome::Character;
        out.code = char16_t(d.character);
    }
    return out;
}

namespace {

// A stroke that begins a character: the pen-down point is neither kept in the ink nor passed on.
Outcome FirstStroke(Trov_recognizer_impl* set, Trov_recognizer_impl* gestures,
                    const std::vector<sets::IntPoint>& ink, bool punctuation) {
    trov_pen_down(set);
    trov_pen_down(gestures);
    for (sets::IntPoint p : ink) {
        Point(set, p);
        Point(gestures, p);
    }
    trov_pen_up(gestures);
    trov_pen_up(set);
    return Decide(Match(gestures), Match(set), false, punctuation, nullptr);
}

}  // namespace

DrawingResult RunDrawing(Trov_recognizer_impl* set, Trov_recognizer_impl* gestures,
                         const Drawing& drawing, bool punctuation) {
    DrawingResult result;
    const auto& first = drawing.strokes.front();
    const std::vector<sets::IntPoint> ink(first.begin() + 1, first.end());
    result.first = FirstStroke(set, gestures, ink, punctuation);
    result.whole = result.first;
    if (drawing.strokes.size() < 2) return result;

    result.twoStrokes = true;
    const auto& second = drawing.strokes[1];
    if (result.first.endsCharacter) {
        // A mode gesture: the second stroke begins a character of its own.
        result.whole = FirstStroke(set, gestures, {second.begin() + 1, second.end()}, punctuation);
        return result;
    }
    // The continuation: both recognizers get the first stroke's ink again, then the set alone
    // gets the second pen-down point, then both the second stroke's moves.
    trov_pen_down(set);
    trov_pen_down(gestures);
    for (sets::IntPoint p : ink) {
        Point(set, p);
        Point(gestures, p);
    }
    Point(set, second.front());
    for (size_t i = 1; i < second.size(); ++i) {
        Point(set, second[i]);
        Point(gestures, second[i]);
    }
    trov_pen_up(gestures);
    trov_pen_up(set);
    std::vector<Candidate> gestureCandidates = Match(gestures);
    std::vector<Candidate> both = Match(set);
    std::vector<Candidate> alone;
    if (both.empty()) {
        trov_pen_down(set);
        for (sets::IntPoint p : second) Point(set, p);
        trov_pen_up(set);
        alone = Match(set);
    }
    result.whole = Decide(gestureCandidates, both, true, punctuation, &alone);
    return result;
}

}  // namespace bench
