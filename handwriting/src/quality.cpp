#include "quality.h"

#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "charset/recognition.h"
#include "glyphs_output.h"
#include "panel_decision.h"
#include "recognizers.h"

namespace handwriting {
namespace {

// The text a drawing leaves in the focused application, after one character already typed, and
// whether a gesture changed the panel's mode (language, case or the punctuation set).
struct Typing {
    std::u16string text = u"#";
    bool modeChanged = false;
    bool firstTyped = false;  // the first pen-up typed something (a character, space or Enter)

    void Send(const bench::Outcome& o, bool continued, bool takeBackOnlyTyped) {
        const size_t before = text.size();
        if (o.kind == bench::Outcome::Gesture) {
            switch (o.code) {
                case u'r':
                    text += u'\r';
                    break;
                case u's':
                    text += u' ';
                    break;
                case u'b':
                    Erase();
                    break;
                case u'l':
                case u'p':
                case u'h':
                    modeChanged = true;
                    break;
                default:
                    text += o.code;
                    break;
            }
        } else if (o.kind == bench::Outcome::Character) {
            // A second stroke's character replaces what the first one sent, except when the set
            // found nothing for both and the later stroke was read alone (its candidates are then
            // empty).
            if (continued && !o.candidates.empty() && (!takeBackOnlyTyped || firstTyped)) Erase();
            text += o.code;
        }
        if (!continued) firstTyped = text.size() > before;
    }
    void Erase() {
        if (!text.empty()) text.pop_back();
    }
};

bool Typed(const bench::DrawingResult& result, char16_t symbol, bool takeBackOnlyTyped) {
    Typing t;
    t.Send(result.first, false, takeBackOnlyTyped);
    if (result.twoStrokes) t.Send(result.whole, true, takeBackOnlyTyped);
    return !t.modeChanged && t.text == std::u16string(u"#") + symbol;
}

// A gesture took the drawing: its only stroke was read as a gesture, or its first stroke was read
// as one that the second stroke's character cannot take back (a backspace or a change of mode;
// a space or an Enter is taken back by the backspace sent before the second stroke's character).
bool TakenByGesture(const bench::DrawingResult& result) {
    if (result.first.kind != bench::Outcome::Gesture) return false;
    if (!result.twoStrokes) return true;
    const bool replaced =
        result.whole.kind == bench::Outcome::Character && !result.whole.candidates.empty();
    return !replaced || std::u16string(u"blph").find(result.first.code) != std::u16string::npos;
}

bench::Drawing PanelDrawing(const Drawing& d) {
    bench::Drawing out;
    for (const PenStroke& stroke : d.strokes) {
        out.strokes.emplace_back();
        for (PenPoint p : stroke) out.strokes.back().push_back({p.x, p.y});
    }
    return out;
}

}  // namespace

BaseScore ScoreBase(const std::string& setStrokes, const std::string& gestureStrokes,
                    const std::string& glyphs, bool punctuation) {
    charset_tool::UseHostFiles();
    GlyphSet set;
    charset_tool::ReadGlyphs(glyphs, set);
    const charset_tool::RecognitionReport engine = charset_tool::RecognizeDrawings(setStrokes, set);
    const std::vector<Drawing> drawings = ReadDrawings(glyphs);
    const bench::Recognizer own = bench::LoadStrokesFile(setStrokes);
    const bench::Recognizer gestures = bench::LoadStrokesFile(gestureStrokes);

    BaseScore score;
    for (size_t i = 0; i < drawings.size() && i < engine.drawings.size(); ++i) {
        const Drawing& d = drawings[i];
        const auto& candidates = engine.drawings[i].candidates;
        SymbolScore& symbol = score.symbols[d.symbol];
        ++score.drawings, ++symbol.drawings;

        const bool none = candidates.empty() || candidates[0].score > bench::CharacterLimit;
        if (none) ++score.noCandidate, ++symbol.noCandidate;
        if (!candidates.empty() && candidates[0].code == d.symbol) {
            ++score.top1, ++symbol.top1;
        } else {
            ++score.misreadings[{d.symbol,
                                 candidates.empty() ? NoReading : char16_t(candidates[0].code)}];
        }
        for (size_t k = 0; k < candidates.size() && k < 3; ++k)
            if (candidates[k].code == d.symbol) ++score.top3;

        if (d.strokes.empty() || d.strokes[0].empty()) continue;
        const bench::DrawingResult panel =
            bench::RunDrawing(own.get(), gestures.get(), PanelDrawing(d), punctuation);
        if (TakenByGesture(panel)) ++score.gesture;
        if (Typed(panel, d.symbol, false)) ++score.typed, ++symbol.typed;
        if (Typed(panel, d.symbol, true)) ++score.typedMended;
    }
    return score;
}

}  // namespace handwriting
