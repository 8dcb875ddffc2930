#include "panel/character_output.h"

#include "panel/charset_recognizer.h"
#include "panel/host_output.h"
#include "panel/ink.h"
#include "panel/panel_state.h"
#include "panel/stroke_decision.h"

namespace {

StrokeModes CurrentModes() {
    const PanelStateRecord& p = PanelState;
    return {p.CurrentCharset, p.SavedCharset, p.InputLanguage, p.CaseMode, p.CapitalTaken};
}

void ApplyModes(const StrokeModes& m) {
    PanelStateRecord& p = PanelState;
    p.CurrentCharset = m.charset;
    p.SavedCharset = m.savedCharset;
    p.InputLanguage = m.inputLanguage;
    p.CaseMode = m.caseMode;
    p.CapitalTaken = m.capitalTaken;
}

}  // namespace

void ChooseAndSend() {
    PanelStateRecord& p = PanelState;
    const CharsetRecognizer& gestures = *GetCharsetRecognizer(HardCore, false);
    const CharsetRecognizer& own = *GetCharsetRecognizer(p.CurrentCharset, false);
    StrokeInput in;
    in.gesture = {BestCandidate(gestures), BestScore(gestures)};
    in.character = {BestCandidate(own), BestScore(own)};
    in.strokeLost = own.StrokeLost;
    in.continued = p.ContinuedCharacter;
    in.firstStrokeTyped = p.FirstStrokeTyped;
    in.modes = CurrentModes();

    StrokeDecision d = DecideStroke(in);
    if (d.kind == StrokeDecision::ReadLaterStrokes) {
        in.laterStrokesRead = true;
        in.laterStrokes = RetryLaterStrokes();
        d = DecideStroke(in);
    }
    if (d.backspace) SendCharacter(8);
    if (d.send) SendOneCharEvent(d.vk, d.keyFlags, d.character);
    ApplyModes(d.modes);
    if (!p.ContinuedCharacter) p.FirstStrokeTyped = d.typed;
    if (d.endsCharacter) p.StrokeCount = 0;
    if (d.kind == StrokeDecision::Gesture) Repaint();
}

WCHAR RetryLaterStrokes() {
    PanelStateRecord& p = PanelState;
    const int32_t separator = FindFirstSeparator(p.InkBuffer, InkBufferSize);
    if (separator < 0) return 0;

    CharsetRecognizer& own = *GetCharsetRecognizer(p.CurrentCharset, false);
    BeginStroke(own);
    p.InkPos = separator + 1;
    p.ShowLaterStrokesOnly = true;
    Repaint();

    const LONG origin = ZoneOrigin(p.InLetterZone);
    for (; p.InkPos < InkBufferSize; ++p.InkPos) {
        const POINT& pt = p.InkBuffer[p.InkPos];
        if (pt.x == GlyphEndMark || pt.y == GlyphEndMark) break;
        if (pt.x == GlyphSeparatorMark || pt.y == GlyphSeparatorMark) continue;
        AddPoint(own, pt.x - origin, pt.y);
    }
    EndStrokeAndMatch(own);
    StoreGlyphEnd();
    return BestCandidate(own);
}
