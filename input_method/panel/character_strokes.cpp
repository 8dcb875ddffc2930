#include "panel/character_strokes.h"

#include "settings/charsets.h"

namespace {

// The set the zone reads in: the punctuation set while it is pending, else the language's
// letters or the digits.
int32_t ZoneCharset(const StrokeModes& modes, bool lettersZone) {
    if (modes.charset == Punct) return Punct;
    return lettersZone ? modes.inputLanguage : Number;
}

// A backspace gesture's key goes out only once its stroke is known to stand alone.
void HoldBackspace(StrokeDecision& d, CharacterProgress& character) {
    if (d.kind == StrokeDecision::Gesture && d.gesture == u'b' && d.send) {
        d.send = false;
        character.backspaceHeld = true;
    }
}

// The second stroke of a character whose first was taken for a gesture.
StrokeDecision FinishAfterGesture(StrokeModes& modes, CharacterProgress& character,
                                  const StrokeMatches& matches,
                                  const LaterStrokesReader& readLater) {
    const bool heldBackspace = character.backspaceHeld;
    character.backspaceHeld = false;
    const WCHAR firstGesture = character.firstGesture;
    character.firstGesture = 0;
    const BestResult both = matches.character;
    bool joins = !matches.strokeLost && both.code != 0 && both.score <= CharacterScoreLimit;
    // The second stroke alone, in the modes the gesture left, read once when needed.
    const int32_t aloneCharset = ZoneCharset(modes, character.lettersZone);
    bool aloneRead = false;
    BestResult alone;
    const auto readAlone = [&] {
        if (!aloneRead) alone = readLater(aloneCharset);
        aloneRead = true;
        return alone;
    };
    if (joins && (firstGesture == u'h' || firstGesture == u'l' || firstGesture == u'p')) {
        // No character begins with the case or language line, and the tap is the punctuation
        // gesture that quick writers follow at once with their sign: a dot-first letter must not
        // take the sign's place. Both strokes make one character only when they read better
        // together than the second does in the mode the gesture chose.
        const BestResult a = readAlone();
        joins = a.code == 0 || a.score > CharacterScoreLimit || both.score < a.score;
    }
    if (joins) {
        // One character of both strokes, in the modes the gesture found.
        StrokeInput in;
        in.character = both;
        in.continued = true;
        in.firstStrokeTyped = character.firstStrokeTyped;
        in.modes = character.beforeGesture;
        in.modes.charset = character.strokeCharset;
        StrokeDecision d = DecideStroke(in);
        d.joinsGesture = true;
        modes = d.modes;
        return d;
    }
    // The gesture stands: the second stroke alone is the first stroke of a character of its own
    // after it (a second stroke is never a gesture), read in the modes the gesture left. A stroke
    // within the delay after it continues that character, as it would continue any first stroke:
    // the second stroke of a sign written at once after the tap is read in Punct with its first.
    StrokeInput in;
    in.modes = modes;
    in.modes.charset = aloneCharset;
    in.modes.capitalTaken = false;
    in.character = readAlone();
    in.laterStrokesRead = true;
    StrokeDecision d = DecideStroke(in);
    d.backspace = heldBackspace;
    d.dropsGestureInk = true;
    character.strokes = 1;
    character.continued = false;
    character.firstStrokeTyped = d.typed;
    character.firstCharset = aloneCharset;
    modes = d.modes;
    return d;
}

}  // namespace

StrokeStart StartStroke(StrokeModes& modes, CharacterProgress& character, bool lettersZone,
                        bool withinDelay) {
    StrokeStart start;
    // strokes 0: nothing written since the library was loaded, a key tap, or a character that
    // cannot take another stroke; the ink then holds no character to join.
    start.continues = withinDelay && character.strokes == 1;
    if (start.continues && character.firstGesture != 0) {
        // Read with the gesture's stroke in the modes it found; the panel's modes stay as the
        // gesture left them until the pen-up decides.
        character.strokeCharset = ZoneCharset(character.beforeGesture, lettersZone);
    } else if (start.continues && character.firstCharset == Punct) {
        // The Punct character's second stroke: read in Punct as its first was.
        modes.charset = Punct;
        character.strokeCharset = Punct;
    } else {
        modes.charset = ZoneCharset(modes, lettersZone);
        character.strokeCharset = modes.charset;
    }
    character.lettersZone = lettersZone;
    if (start.continues) {
        character.continued = true;
        character.strokes = 2;
    } else {
        start.sendHeldBackspace = TakeHeldBackspace(character);
        character.strokes = 1;
        character.continued = false;
        character.firstStrokeTyped = false;
        character.firstCharset = modes.charset;
        character.firstGesture = 0;
        modes.capitalTaken = false;
    }
    start.charset = character.strokeCharset;
    return start;
}

bool EndCharacter(CharacterProgress& character) {
    character.strokes = 0;
    return TakeHeldBackspace(character);
}

bool TakeHeldBackspace(CharacterProgress& character) {
    const bool held = character.backspaceHeld;
    character.backspaceHeld = false;
    return held;
}

StrokeDecision FinishStroke(StrokeModes& modes, CharacterProgress& character,
                            const StrokeMatches& matches, const LaterStrokesReader& readLater) {
    if (character.continued && character.firstGesture != 0) {
        return FinishAfterGesture(modes, character, matches, readLater);
    }
    StrokeInput in;
    in.gesture = matches.gesture;
    in.character = matches.character;
    in.strokeLost = matches.strokeLost;
    in.continued = character.continued;
    in.firstStrokeTyped = character.firstStrokeTyped;
    in.modes = modes;
    StrokeDecision d = DecideStroke(in);
    if (d.kind == StrokeDecision::ReadLaterStrokes) {
        in.laterStrokesRead = true;
        in.laterStrokes = readLater(character.strokeCharset).code;
        d = DecideStroke(in);
    }
    if (!character.continued) {
        character.firstStrokeTyped = d.typed;
        if (d.kind == StrokeDecision::Gesture) {
            character.firstGesture = d.gesture;
            character.beforeGesture = modes;
            HoldBackspace(d, character);
        }
    }
    modes = d.modes;
    return d;
}
