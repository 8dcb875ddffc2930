#include "panel/character_strokes.h"

#include "settings/charsets.h"

StrokeStart StartStroke(StrokeModes& modes, CharacterProgress& character, bool lettersZone,
                        bool withinDelay) {
    // strokes 0: nothing written since the library was loaded, a key tap or a mode gesture; the
    // ink then holds no character to join.
    const bool continues = withinDelay && character.strokes == 1;
    if (continues && character.firstCharset == Punct) {
        // The Punct character's second stroke: read in Punct as its first was.
        modes.charset = Punct;
    } else if (modes.charset != Punct) {
        modes.charset = lettersZone ? modes.inputLanguage : Number;
    }
    if (continues) {
        character.continued = true;
        character.strokes = 2;
    } else {
        character = {1, false, false, modes.charset};
        modes.capitalTaken = false;
    }
    return {continues, modes.charset};
}

void EndCharacter(CharacterProgress& character) {
    character.strokes = 0;
}

StrokeDecision FinishStroke(StrokeModes& modes, CharacterProgress& character,
                            const StrokeMatches& matches, const LaterStrokesReader& readLater) {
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
        in.laterStrokes = readLater(modes.charset).code;
        d = DecideStroke(in);
    }
    modes = d.modes;
    if (!character.continued) character.firstStrokeTyped = d.typed;
    if (d.endsCharacter) EndCharacter(character);
    return d;
}
