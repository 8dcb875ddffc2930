#include "recognition/panel_writing.h"

#include "settings/charsets.h"

namespace recognition {
namespace {

BestResult Best(const std::vector<Match_record>& candidates) {
    if (candidates.empty()) return {};
    return {WCHAR(candidates[0].code), candidates[0].score};
}

std::vector<Match_record> Match(Trov_recognizer_impl* set, const std::vector<InkPoint>& ink) {
    return set ? MatchDrawing(set, ink) : std::vector<Match_record>();
}

}  // namespace

WrittenDrawing WriteDrawing(const PanelSets& sets, StrokeModes& modes, bool lettersZone,
                            const std::vector<std::vector<InkPoint>>& strokes) {
    WrittenDrawing drawing;
    std::vector<WrittenStroke>& written = drawing.strokes;
    CharacterProgress character;
    std::vector<InkPoint> firstStroke;
    for (const std::vector<InkPoint>& stroke : strokes) {
        if (stroke.empty()) continue;
        WrittenStroke w;
        w.start = StartStroke(modes, character, lettersZone, !written.empty());
        const StrokeFeed feed = FeedStroke(w.start.continues, firstStroke, stroke.front(),
                                           {stroke.begin() + 1, stroke.end()});
        if (!w.start.continues) firstStroke = feed.set;
        w.candidates = Match(sets[size_t(w.start.charset)], feed.set);
        const StrokeMatches matches = {Best(Match(sets[HardCore], feed.gestures)),
                                       Best(w.candidates)};
        w.decision = FinishStroke(modes, character, matches, [&](int32_t charset) {
            return feed.later.empty() ? BestResult{} : Best(Match(sets[size_t(charset)], feed.later));
        });
        if (w.decision.dropsGestureInk) firstStroke = feed.later;
        written.push_back(std::move(w));
    }
    drawing.backspaceAtEnd = TakeHeldBackspace(character);
    return drawing;
}

}  // namespace recognition
