// A drawing put through two recognizers as the input panel does it: fed and decided stroke by
// stroke by the panel's own stroke rules (panel/character_strokes.h).
#pragma once

#include <trov_qt.h>

#include <vector>

#include "hand.h"

namespace bench {

struct Candidate {
    char16_t code = 0;
    int32_t score = -1;
};

// What the panel does with one finished stroke, in lower case.
struct Outcome {
    enum Kind { Nothing, Character, Gesture } kind = Nothing;
    char16_t code = 0;                  // the character sent, or the gesture's symbol
    std::vector<Candidate> candidates;  // the set's candidates for this stroke, best first
};

// What one drawing does in the panel: the outcome of its first stroke and of its last one (for a
// two-stroke drawing, of both strokes together or of the second as a character of its own).
struct DrawingResult {
    Outcome first;
    Outcome whole;  // equal to `first` for a one-stroke drawing
    bool twoStrokes = false;
};

// Writes the drawing's strokes one soon after the other into the two recognizers (their
// prototypes loaded already): `set` for the zone's set, or for the one-character punctuation set
// when `punctuation` (its first stroke then follows the punctuation gesture).
DrawingResult RunDrawing(Trov_recognizer_impl* set, Trov_recognizer_impl* gestures,
                         const Drawing& drawing, bool punctuation);

}  // namespace bench
