#include "quality.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "glyphs/glyph_set.h"
#include "glyphs_output.h"
#include "panel/key_maps.h"
#include "panel/stroke_decision.h"
#include "recognition/drawing_recognition.h"
#include "settings/charsets.h"

namespace handwriting {
namespace {

constexpr const char* Stems[5] = {"eng", "rus", "nums", "hard", "punct"};  // by CharsetId

BestResult Best(Trov_recognizer_impl* r, const std::vector<recognition::InkPoint>& ink) {
    const std::vector<Match_record> m = recognition::MatchDrawing(r, ink);
    if (m.empty()) return {};
    return {WCHAR(m[0].code), m[0].score};
}

std::vector<recognition::InkPoint> Ink(PenStroke::const_iterator from,
                                       PenStroke::const_iterator to) {
    std::vector<recognition::InkPoint> ink;
    for (auto p = from; p != to; ++p) ink.push_back({p->x, p->y});
    return ink;
}

// One drawing written on the panel: the text it leaves after one character already typed, the
// modes it leaves, and whether a gesture took it.
struct PanelRun {
    std::u16string text = u"#";
    StrokeModes modes;
    bool takenByGesture = false;

    void Apply(const StrokeDecision& d) {
        if (d.backspace && !text.empty()) text.pop_back();
        if (d.send) {
            if (d.character == 8) {
                if (!text.empty()) text.pop_back();
            } else {
                text += char16_t(d.character);
            }
        }
        modes = d.modes;
    }
};

StrokeDecision Decide(StrokeInput in, Trov_recognizer_impl* set,
                      const std::vector<recognition::InkPoint>& laterStrokes) {
    StrokeDecision d = DecideStroke(in);
    if (d.kind == StrokeDecision::ReadLaterStrokes) {
        in.laterStrokesRead = true;
        if (!laterStrokes.empty()) in.laterStrokes = Best(set, laterStrokes).code;
        d = DecideStroke(in);
    }
    return d;
}

// The zone's own set after a pen-down, as the pen handling chooses it: the punctuation set stays
// while it is pending, otherwise the input language's letters or the digits.
int32_t SetAtPenDown(const StrokeModes& m, bool lettersZone) {
    if (m.charset == Punct) return Punct;
    return lettersZone ? m.inputLanguage : Number;
}

// A stroke that begins a character, read in the set of `modes`: the pen-down point is neither
// stored nor passed on.
StrokeDecision BeginCharacter(const PanelRecognizers& r, const StrokeModes& modes,
                              const std::vector<recognition::InkPoint>& ink) {
    StrokeInput in;
    in.modes = modes;
    in.modes.capitalTaken = false;
    in.gesture = Best(r.sets[HardCore].get(), ink);
    in.character = Best(r.sets[in.modes.charset].get(), ink);
    return Decide(in, r.sets[in.modes.charset].get(), {});
}

PanelRun WriteOnPanel(const PanelRecognizers& r, int32_t charset, const Drawing& d) {
    const bool lettersZone = charset != Number;
    PanelRun run;
    run.modes.inputLanguage = charset == Russian ? 1 : 0;
    run.modes.savedCharset = lettersZone ? run.modes.inputLanguage : Number;
    run.modes.charset = charset;
    Trov_recognizer_impl* gestures = r.sets[HardCore].get();

    const PenStroke& first = d.strokes[0];
    const auto ink = Ink(first.begin() + 1, first.end());
    const StrokeModes before = run.modes;
    const StrokeDecision d1 = BeginCharacter(r, run.modes, ink);
    run.Apply(d1);
    run.takenByGesture = d1.kind == StrokeDecision::Gesture;
    if (d.strokes.size() < 2) return run;
    if (d1.endsCharacter) {
        // A mode gesture ended the character: the second stroke begins one of its own, in the
        // set the changed modes choose.
        const PenStroke& second = d.strokes[1];
        StrokeModes modes = run.modes;
        modes.charset = SetAtPenDown(run.modes, lettersZone);
        run.Apply(BeginCharacter(r, modes, Ink(second.begin() + 1, second.end())));
        return run;
    }

    // The continuation: the set gets the first stroke's ink again, the second pen-down point and
    // the second stroke's moves as one stroke; the gestures get the same without that point.
    const PenStroke& second = d.strokes[1];
    StrokeInput in2;
    in2.continued = true;
    in2.firstStrokeTyped = d1.typed;
    in2.modes = run.modes;
    // A Punct character's second stroke is read in Punct, as its first was.
    in2.modes.charset = before.charset == Punct ? Punct : SetAtPenDown(run.modes, lettersZone);
    Trov_recognizer_impl* set = r.sets[in2.modes.charset].get();
    auto setInk = ink, gestureInk = ink;
    for (auto p = second.begin(); p != second.end(); ++p) {
        setInk.push_back({p->x, p->y});
        if (p != second.begin()) gestureInk.push_back({p->x, p->y});
    }
    in2.gesture = Best(gestures, gestureInk);
    in2.character = Best(set, setInk);
    const StrokeDecision d2 = Decide(in2, set, Ink(second.begin(), second.end()));
    run.Apply(d2);
    // A gesture's space or Enter is taken back by the second stroke's character; a backspace is
    // not.
    run.takenByGesture = d1.kind == StrokeDecision::Gesture && !d2.backspace;
    return run;
}

}  // namespace

std::string StrokesFile(const std::string& folder, const std::string& stem) {
    for (const std::string prefix : {"__trov_strokes_", "trov_strokes_"}) {
        const auto path = std::filesystem::path(folder) / (prefix + stem + ".txt");
        if (std::filesystem::is_regular_file(path)) return path.string();
    }
    throw std::runtime_error(folder + " holds no strokes file of the set " + stem);
}

PanelRecognizers LoadPanelRecognizers(const std::string& folder) {
    charset_tool::UseHostFiles();
    PanelRecognizers r;
    for (int32_t id = 0; id < 5; ++id)
        r.sets[id] =
            recognition::LoadRecognizer(charset_tool::ReadHostFile(StrokesFile(folder, Stems[id])));
    return r;
}

BaseScore ScoreBase(const PanelRecognizers& recognizers, int32_t charset,
                    const std::string& glyphs) {
    static const bool keyMapsBuilt = (BuildKeyMaps(), true);  // as the library's load does
    (void)keyMapsBuilt;
    charset_tool::UseHostFiles();
    GlyphSet set;
    charset_tool::ReadGlyphs(glyphs, set);
    const recognition::RecognitionReport engine =
        recognition::RecognizeDrawings(recognizers.sets[charset].get(), set);
    const std::vector<Drawing> drawings = ReadDrawings(glyphs);

    BaseScore score;
    for (size_t i = 0; i < drawings.size() && i < engine.drawings.size(); ++i) {
        const Drawing& d = drawings[i];
        const auto& candidates = engine.drawings[i].candidates;
        SymbolScore& symbol = score.symbols[d.symbol];
        ++score.drawings, ++symbol.drawings;

        if (candidates.empty() || candidates[0].score > CharacterScoreLimit)
            ++score.noCandidate, ++symbol.noCandidate;
        if (!candidates.empty() && candidates[0].code == d.symbol)
            ++score.top1, ++symbol.top1;
        else
            ++score.misreadings[{d.symbol,
                                 candidates.empty() ? NoReading : char16_t(candidates[0].code)}];
        for (size_t k = 0; k < candidates.size() && k < 3; ++k)
            if (candidates[k].code == d.symbol) ++score.top3;

        PanelOutcome& outcome = score.outcomes.emplace_back();
        outcome.symbol = d.symbol;
        if (d.strokes.empty() || d.strokes[0].empty()) continue;
        const PanelRun run = WriteOnPanel(recognizers, charset, d);
        const int32_t zoneSet = charset == Punct ? Latin : charset;
        const bool kept = !run.text.empty() && run.text[0] == u'#';
        outcome.erased = kept ? 0 : 1;
        outcome.added = kept ? run.text.substr(1) : run.text;
        outcome.gesture = run.takenByGesture;
        outcome.modesKept = run.modes.charset == zoneSet &&
                            run.modes.inputLanguage == (charset == Russian ? 1 : 0) &&
                            run.modes.caseMode == 0;
        if (outcome.gesture) ++score.gesture, ++symbol.gesture;
        if (outcome.Typed()) ++score.typed, ++symbol.typed;
    }
    return score;
}

}  // namespace handwriting
