#include "panel/character_output.h"

#include "panel/charset_recognizer.h"
#include "panel/host_output.h"
#include "panel/ink.h"
#include "panel/key_maps.h"
#include "panel/panel_state.h"

namespace {

// The gesture path: true when the stroke was taken as a gesture (the panel is repainted and
// nothing else runs), false when it goes on to the character path.
bool TakeGesture(WCHAR g, int32_t score) {
    const bool confident = score < GestureScoreLimit;
    PanelStateRecord& p = PanelState;
    switch (g) {
        case u'r':
            if (!confident) return false;
            SendCharacter(13);
            break;
        case u's':
            if (!confident) return false;
            SendCharacter(32);
            break;
        case u'b':
            if (!confident) return false;
            SendCharacter(8);
            break;
        case u'l':
            if (!confident) return false;
            p.InputLanguage = 1 - p.InputLanguage;
            break;
        case u'p':
            if (!confident) return false;
            p.SavedCharset = p.CurrentCharset;
            p.CurrentCharset = Punct;
            break;
        case u'h':
            if (!confident) return false;
            p.CaseMode = p.CaseMode == LowerCase    ? OneCapital
                         : p.CaseMode == OneCapital ? Capitals
                                                    : LowerCase;
            break;
        default:
            // Any other symbol of the gesture set is sent as it stands, whatever its score.
            SendCharacter(g);
            break;
    }
    Repaint();
    return true;
}

void SendLetterOrDigit(int32_t set, WCHAR ch) {
    PanelStateRecord& p = PanelState;
    const BYTE vk = VirtualKeyMap(ch);
    const bool letters = set == Latin || set == Russian;
    // One capital is taken by a character's first stroke; the second stroke of the same
    // character replaces it, so it must come out as a capital as well.
    const bool capital = p.CaseMode != LowerCase || (p.ContinuedCharacter && p.CapitalTaken);
    if (capital && letters) {
        const WCHAR upper = UpperCaseMap(ch);
        if (p.CaseMode == OneCapital && !p.ContinuedCharacter) {
            p.CaseMode = LowerCase;
            p.CapitalTaken = true;
        }
        if (p.ContinuedCharacter) SendCharacter(8);  // takes back the first stroke's character
        if (vk != 0)
            SendOneCharEvent(vk, KeyShiftAnyShiftFlag | KeyStateDownFlag, upper);
        else
            SendOneCharEvent(ch, KeyStateDownFlag, ch);
        return;
    }
    if (p.ContinuedCharacter) SendCharacter(8);
    if ((letters || set == Number) && vk != 0)
        SendOneCharEvent(vk, 0, ch);
    else
        SendCharacter(ch);
}

}  // namespace

void ChooseAndSend() {
    PanelStateRecord& p = PanelState;
    const int32_t set = p.CurrentCharset;
    const CharsetRecognizer& gestures = *GetCharsetRecognizer(HardCore, false);
    const CharsetRecognizer& own = *GetCharsetRecognizer(set, false);
    const WCHAR g = BestCandidate(gestures);

    if (g != 0 && set != Punct && !p.ContinuedCharacter && TakeGesture(g, BestScore(gestures)))
        return;

    const WCHAR ch = BestCandidate(own);
    const int32_t score = BestScore(own);
    if (own.StrokeLost || score > CharacterScoreLimit) {
        // Nothing to send: a stroke lost to a reload, or no candidate close enough.
    } else if (ch == 0) {
        const WCHAR later = RetryLaterStrokes();
        if (later != 0) SendOneCharEvent(VirtualKeyMap(later), 0, later);
    } else {
        SendLetterOrDigit(set, ch);
    }
    if (p.CurrentCharset == Punct) p.CurrentCharset = p.SavedCharset;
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
