#include "panel/stroke_decision.h"

#include <platform/input_method.h>

#include "panel/key_maps.h"
#include "settings/charsets.h"

namespace {

void SendPlain(StrokeDecision& d, UINT c) {
    d.send = true;
    d.vk = c;
    d.keyFlags = 0;
    d.character = c;
}

// The gesture path: false when the stroke goes on to the character path (a gesture with an
// action whose score is not confident).
bool TakeGesture(const StrokeInput& in, StrokeDecision& d) {
    const WCHAR g = in.gesture.code;
    const bool confident = in.gesture.score < GestureScoreLimit;
    StrokeModes& m = d.modes;
    switch (g) {
        case u'r':
        case u's':
            if (!confident) return false;
            SendPlain(d, g == u'r' ? 13 : 32);
            d.typed = true;
            break;
        case u'b':
            // A backspace types nothing: a continuation must not send a second one.
            if (!confident) return false;
            SendPlain(d, 8);
            break;
        case u'l':
        case u'p':
        case u'h':
            if (!confident) return false;
            if (g == u'l') {
                m.inputLanguage = 1 - m.inputLanguage;
            } else if (g == u'p') {
                m.savedCharset = m.charset;
                m.charset = Punct;
            } else {
                m.caseMode = m.caseMode == LowerCase    ? OneCapital
                             : m.caseMode == OneCapital ? Capitals
                                                        : LowerCase;
            }
            break;
        default:
            // Any other symbol of the gesture set is sent as it stands, whatever its score.
            SendPlain(d, g);
            d.typed = true;
            break;
    }
    d.kind = StrokeDecision::Gesture;
    d.gesture = g;
    return true;
}

void SendLetterOrDigit(const StrokeInput& in, WCHAR ch, StrokeDecision& d) {
    StrokeModes& m = d.modes;
    const BYTE vk = VirtualKeyMap(ch);
    const bool letters = m.charset == Latin || m.charset == Russian;
    d.kind = StrokeDecision::Character;
    d.send = true;
    d.typed = true;
    // Only a character the first stroke typed is taken back.
    d.backspace = in.continued && in.firstStrokeTyped;
    // One capital is used up by the character that types it; the second stroke of the same
    // character replaces it, so it must come out as a capital as well.
    const bool capital = m.caseMode != LowerCase || (in.continued && m.capitalTaken);
    if (capital && letters) {
        if (m.caseMode == OneCapital) {
            m.caseMode = LowerCase;
            m.capitalTaken = true;
        }
        if (vk != 0) {
            d.vk = vk;
            d.keyFlags = KeyShiftAnyShiftFlag | KeyStateDownFlag;
            d.character = UpperCaseMap(ch);
        } else {
            d.vk = ch;
            d.keyFlags = KeyStateDownFlag;
            d.character = ch;
        }
        return;
    }
    if ((letters || m.charset == Number) && vk != 0) {
        d.vk = vk;
        d.keyFlags = 0;
        d.character = ch;
    } else {
        SendPlain(d, ch);
    }
}

}  // namespace

StrokeDecision DecideStroke(const StrokeInput& in) {
    StrokeDecision d;
    d.modes = in.modes;
    if (in.gesture.code != 0 && in.modes.charset != Punct && !in.continued && TakeGesture(in, d))
        return d;

    const WCHAR ch = in.character.code;
    if (in.strokeLost || in.character.score > CharacterScoreLimit) {
        // Nothing to send: a stroke lost to a reload, or no candidate close enough.
    } else if (ch == 0) {
        if (!in.laterStrokesRead) {
            d.kind = StrokeDecision::ReadLaterStrokes;
            return d;
        }
        // The later strokes alone make a character of their own: the first one's stays.
        if (in.laterStrokes != 0) {
            d.kind = StrokeDecision::Character;
            d.send = true;
            d.typed = true;
            d.vk = VirtualKeyMap(in.laterStrokes);
            d.character = in.laterStrokes;
        }
    } else {
        SendLetterOrDigit(in, ch, d);
    }
    // A Punct character lasts for one character, recognised or rejected.
    if (d.modes.charset == Punct) d.modes.charset = d.modes.savedCharset;
    return d;
}
