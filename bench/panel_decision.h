// A drawing put through two recognizers as the input panel does it: every point to the zone's
// set and to the gestures, a second stroke fed again from the start of the first, and the
// panel's own choice between a gesture and a character.
#pragma once

#include <trov_qt.h>

#include <string>
#include <vector>

#include "hand.h"

namespace bench {

struct Candidate {
    char16_t code = 0;
    int32_t score = -1;
};

// What the panel does with one finished stroke.
struct Outcome {
    enum Kind { Nothing, Character, Gesture } kind = Nothing;
    char16_t code = 0;                  // the character sent, or the gesture's symbol
    std::vector<Candidate> candidates;  // the set's candidates for this stroke, best first
    bool endsCharacter = false;         // a mode gesture: the next stroke begins a character
};

// The panel's own choice after a pen-up (DecideStroke), in lower case. `continued`: the stroke is
// a character's second one; `punctuation`: the set is the one-character punctuation set
// (gestures do not apply). `laterStrokesAlone` is what the set finds for the second stroke by
// itself, used when the set has nothing for both together.
Outcome Decide(const std::vector<Candidate>& gestures, const std::vector<Candidate>& set,
               bool continued, bool punctuation, const std::vector<Candidate>* laterStrokesAlone);

// What one drawing does in the panel: the outcome of its first stroke and, for a two-stroke
// drawing, of both strokes together (of the second alone after a mode gesture).
struct DrawingResult {
    Outcome first;
    Outcome whole;  // equal to `first` for a one-stroke drawing
    bool twoStrokes = false;
};

// Feeds the drawing to the two recognizers (their prototypes loaded already), as the panel's pen
// handling feeds them, and decides each pen-up.
DrawingResult RunDrawing(Trov_recognizer_impl* set, Trov_recognizer_impl* gestures,
                         const Drawing& drawing, bool punctuation);

}  // namespace bench
