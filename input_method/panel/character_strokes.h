// How the panel's strokes make characters: which set reads a stroke, whether it continues the
// character before (the ink so far is then fed again, with the new stroke, as one stroke), and
// what each pen-up decides, with the state that links one stroke to the next. The panel's pen
// handling and output follow these rules, and so does every replay of writing on the panel (the
// quality and accuracy benchmarks, the device's practice view), so that what a replay reports is
// what the panel does. Pure: nothing here touches a window, a recognizer or the host.
#pragma once

#include <functional>

#include "panel/stroke_decision.h"

// Where the character being written stands between its strokes.
struct CharacterProgress {
    int32_t strokes = 0;            // strokes written; 0: the next stroke begins a character
    bool continued = false;         // the last stroke continued the character
    bool firstStrokeTyped = false;  // the character's first stroke typed a character
    int32_t firstCharset = 0;       // the set the character's first stroke was read in
};

struct StrokeStart {
    bool continues = false;  // the stroke joins the character before
    int32_t charset = 0;     // the set that reads the stroke (the modes' charset from now on)
};

// A writing pen-down in a zone; `withinDelay`: less than the recognition delay after the last
// pen-up. A third stroke begins a new character, however soon it comes.
StrokeStart StartStroke(StrokeModes& modes, CharacterProgress& character, bool lettersZone,
                        bool withinDelay);

// A key tap: the next stroke begins a character whatever its timing.
void EndCharacter(CharacterProgress& character);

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

// The pen-up: the decision on the stroke, with the modes and the progress it leaves.
StrokeDecision FinishStroke(StrokeModes& modes, CharacterProgress& character,
                            const StrokeMatches& matches, const LaterStrokesReader& readLater);
