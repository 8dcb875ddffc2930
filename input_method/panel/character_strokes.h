// How the panel's strokes make characters: which set reads a stroke, whether it continues the
// character before (the ink so far is then fed again, with the new stroke, as one stroke), and
// what each pen-up decides, with the state that links one stroke to the next. The panel's pen
// handling and output follow these rules, and so does every replay of writing on the panel (the
// quality and accuracy benchmarks, the device's practice view), so that what a replay reports is
// what the panel does. Pure: nothing here touches a window, a recognizer or the host.
//
// A gesture may be the first stroke of a character: a dot before the stem of an "i", a bar
// before the rest of a "+", "=", "t" or "5". A stroke begun within the recognition delay after a
// gesture is read together with it, in the modes the gesture found; when the set takes the two
// strokes for a character, that character is sent and the gesture's effect is taken back (its
// space or Enter by a backspace, the modes it changed restored). Otherwise the gesture stands and
// the second stroke is read alone, as the first stroke of a character of its own after the
// gesture (never as a gesture: no second stroke is), which a stroke within the delay may
// continue; the gesture's ink is then dropped. The case and language lines begin no character of the sets, and
// the punctuation tap is most often followed at once by its sign, so these are joined only when
// both strokes read better together than the second alone reads in the mode the gesture chose. A backspace gesture cannot be taken back once sent, so it is held until
// the character ends: at the next stroke that does not join it, a key tap or the ink timer.
#pragma once

#include <functional>

#include "panel/stroke_decision.h"

// Where the character being written stands between its strokes.
struct CharacterProgress {
    int32_t strokes = 0;            // strokes written; 0: the next stroke begins a character
    bool continued = false;         // the last stroke continued the character
    bool firstStrokeTyped = false;  // the character's first stroke typed a character
    int32_t firstCharset = 0;       // the set the character's first stroke was read in
    int32_t strokeCharset = 0;      // the set that reads the stroke being written
    bool lettersZone = true;        // the zone of the stroke being written
    WCHAR firstGesture = 0;         // the gesture the first stroke was taken for (0: none)
    StrokeModes beforeGesture;      // the modes that gesture found
    bool backspaceHeld = false;     // a backspace gesture not sent yet
};

struct StrokeStart {
    bool continues = false;  // the stroke joins the character before
    int32_t charset = 0;     // the set that reads the stroke
    // A held backspace to send now, before anything else: the character it belongs to ended.
    bool sendHeldBackspace = false;
};

// A writing pen-down in a zone; `withinDelay`: less than the recognition delay after the last
// pen-up. A third stroke begins a new character, however soon it comes.
StrokeStart StartStroke(StrokeModes& modes, CharacterProgress& character, bool lettersZone,
                        bool withinDelay);

// A key tap: the next stroke begins a character whatever its timing. True when a held backspace
// is to be sent now, before the key.
bool EndCharacter(CharacterProgress& character);

// The recognition delay passed without a second stroke. True when a held backspace is to be
// sent now.
bool TakeHeldBackspace(CharacterProgress& character);

// What the two recognizers made of a finished stroke, on the ink they were fed.
struct StrokeMatches {
    BestResult gesture;
    BestResult character;
    // The set lost the stroke to a reload between its pen-down and pen-up.
    bool strokeLost = false;
};

// Reads the ink after the character's first stroke alone with the set `charset` (a CharsetId)
// and returns its best; asked only when the decision needs it.
using LaterStrokesReader = std::function<BestResult(int32_t charset)>;

// The pen-up: the decision on the stroke, with the modes and the progress it leaves. A
// decision's `backspace` also stands for a held backspace that is sent now.
StrokeDecision FinishStroke(StrokeModes& modes, CharacterProgress& character,
                            const StrokeMatches& matches, const LaterStrokesReader& readLater);
