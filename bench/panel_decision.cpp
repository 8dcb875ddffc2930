#include "panel_decision.h"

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
    Outcome out;
    out.candidates = set;
    if (!gestures.empty() && !continued && !punctuation) {
        const Candidate g = gestures.front();
        const bool known = std::u16string(u"rsblph").find(g.code) != std::u16string::npos;
        if (!known || g.score < GestureLimit) {
            out.kind = Outcome::Gesture;
            out.code = g.code;
            return out;
        }
    }
    const int32_t score = set.empty() ? -1 : set.front().score;
    if (score > CharacterLimit) return out;
    if (set.empty()) {
        // The set found nothing: the panel retries with the strokes after the first alone.
        if (laterStrokesAlone && !laterStrokesAlone->empty()) {
            out.kind = Outcome::Character;
            out.code = laterStrokesAlone->front().code;
        }
        return out;
    }
    out.kind = Outcome::Character;
    out.code = set.front().code;
    return out;
}

DrawingResult RunDrawing(Trov_recognizer_impl* set, Trov_recognizer_impl* gestures,
                         const Drawing& drawing, bool punctuation) {
    DrawingResult result;
    const auto& first = drawing.strokes.front();
    // A new character: the pen-down point is neither kept in the ink nor passed on.
    std::vector<sets::IntPoint> ink(first.begin() + 1, first.end());
    trov_pen_down(set);
    trov_pen_down(gestures);
    for (sets::IntPoint p : ink) {
        Point(set, p);
        Point(gestures, p);
    }
    trov_pen_up(gestures);
    trov_pen_up(set);
    result.first = Decide(Match(gestures), Match(set), false, punctuation, nullptr);
    result.whole = result.first;
    if (drawing.strokes.size() < 2) return result;

    // The continuation: both recognizers get the first stroke's ink again, then the set alone
    // gets the second pen-down point, then both the second stroke's moves.
    result.twoStrokes = true;
    const auto& second = drawing.strokes[1];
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
