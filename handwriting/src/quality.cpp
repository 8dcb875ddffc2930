#include "quality.h"

#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "glyphs/glyph_set.h"
#include "glyphs_output.h"
#include "panel/key_maps.h"
#include "recognition/drawing_recognition.h"
#include "recognition/panel_writing.h"
#include "settings/charsets.h"

namespace handwriting {
namespace {

constexpr const char* Stems[5] = {"eng", "rus", "nums", "hard", "punct"};  // by CharsetId

// One drawing written on the panel, its strokes within the delay of each other: the text it
// leaves after one character already typed, the modes it leaves, and whether a gesture took it.
struct PanelRun {
    std::u16string text = u"#";
    StrokeModes modes;
    bool takenByGesture = false;
    bool joinedGesture = false;  // a stroke was read together with the gesture before it
};

// `tap`: a tap is written first, from the input language's letters, and the drawing follows it
// within the delay.
PanelRun WriteOnPanel(const PanelRecognizers& r, int32_t charset, const Drawing& d,
                      const recognition::InkPoint* tap = nullptr) {
    const bool lettersZone = charset != Number;
    PanelRun run;
    run.modes.inputLanguage = charset == Russian ? 1 : 0;
    run.modes.savedCharset = lettersZone ? run.modes.inputLanguage : Number;
    run.modes.charset = tap ? run.modes.savedCharset : charset;
    recognition::PanelSets sets;
    for (size_t id = 0; id < sets.size(); ++id) sets[id] = r.sets[id].get();
    std::vector<std::vector<recognition::InkPoint>> strokes;
    if (tap) strokes.push_back({*tap, {tap->x + 1, tap->y}});
    for (const PenStroke& stroke : d.strokes) {
        strokes.emplace_back();
        for (PenPoint p : stroke) strokes.back().push_back({p.x, p.y});
    }
    const recognition::WrittenDrawing written =
        recognition::WriteDrawing(sets, run.modes, lettersZone, strokes);
    const auto erase = [&run] {
        if (!run.text.empty()) run.text.pop_back();
    };
    for (const recognition::WrittenStroke& w : written.strokes) {
        const StrokeDecision& decision = w.decision;
        if (w.start.sendHeldBackspace) erase();
        if (decision.backspace) erase();
        if (decision.send) {
            if (decision.character == 8)
                erase();
            else
                run.text += char16_t(decision.character);
        }
        // A gesture stands unless the stroke after it joins it into a character.
        if (&w == &written.strokes.front())
            run.takenByGesture = decision.kind == StrokeDecision::Gesture;
        if (decision.joinsGesture) run.takenByGesture = false, run.joinedGesture = true;
    }
    if (written.backspaceAtEnd) erase();
    return run;
}

// What the run did after the one character typed before it.
PanelOutcome Outcome(const PanelRun& run, int32_t charset, char16_t symbol) {
    const int32_t zoneSet = charset == Punct ? Latin : charset;
    const bool kept = !run.text.empty() && run.text[0] == u'#';
    PanelOutcome outcome;
    outcome.symbol = symbol;
    outcome.erased = kept ? 0 : 1;
    outcome.added = kept ? run.text.substr(1) : run.text;
    outcome.gesture = run.takenByGesture;
    outcome.modesKept = run.modes.charset == zoneSet &&
                        run.modes.inputLanguage == (charset == Russian ? 1 : 0) &&
                        run.modes.caseMode == 0;
    return outcome;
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
        outcome = Outcome(run, charset, d.symbol);
        if (outcome.gesture) ++score.gesture, ++symbol.gesture;
        if (outcome.Typed()) ++score.typed, ++symbol.typed;
        if (charset != Punct) continue;
        const PanelRun afterTap = WriteOnPanel(recognizers, charset, d,
                                               &AfterTapPoints[i % std::size(AfterTapPoints)]);
        if (Outcome(afterTap, charset, d.symbol).Typed()) ++score.typedAfterTap;
        if (afterTap.joinedGesture) ++score.joinedAfterTap;
    }
    return score;
}

}  // namespace handwriting
