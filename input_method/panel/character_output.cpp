#include "panel/character_output.h"

#include "panel/charset_recognizer.h"
#include "panel/host_output.h"
#include "panel/ink.h"
#include "panel/panel_state.h"

void ChooseAndSend() {
    PanelStateRecord& p = PanelState;
    const CharsetRecognizer& gestures = *GetCharsetRecognizer(HardCore, false);
    const CharsetRecognizer& own = *GetCharsetRecognizer(p.Character.strokeCharset, false);
    const StrokeMatches matches = {{BestCandidate(gestures), BestScore(gestures)},
                                   {BestCandidate(own), BestScore(own)},
                                   own.StrokeLost};
    StrokeModes modes = CurrentModes();
    const StrokeDecision d = FinishStroke(modes, p.Character, matches, RetryLaterStrokes);
    if (d.dropsGestureInk) DropFirstStroke();
    if (d.backspace) SendCharacter(8);
    if (d.send) SendOneCharEvent(d.vk, d.keyFlags, d.character);
    ApplyModes(modes);
    // A gesture's modes show on the panel, and so does their return when a character takes the
    // gesture back.
    if (d.kind == StrokeDecision::Gesture || d.joinsGesture) Repaint();
}

BestResult RetryLaterStrokes(int32_t charset) {
    PanelStateRecord& p = PanelState;
    const int32_t separator = FindFirstSeparator(p.InkBuffer, InkBufferSize);
    if (separator < 0) return {};

    CharsetRecognizer& own = *GetCharsetRecognizer(charset, false);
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
    return {BestCandidate(own), BestScore(own)};
}
