// A drawing fed to the engine as the input panel feeds a written character, and matched as the
// panel matches it. The panel's own pen handling stays the authority; this is the same rule for
// code that recognises a drawing outside the panel (the character-set tool, the device's
// practice mode), so that what they report is what the panel would have read.
//
// The rule: a recognizer with scales 1 and offsets 0 holding the prototypes of a strokes file;
// per drawing one trov_pen_down, one trov_pen_move per point (each coordinate first cut to
// signed 16 bits, as the pen delivers it), trov_pen_up, and a match with room for 30 candidates.
// The strokes of a drawing are one continuous stroke to the engine: the panel feeds a character's
// second stroke after the first without a pen-up.
#pragma once

#include <trov_qt.h>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace recognition {

inline constexpr int CandidateCapacity = 30;  // room the panel gives a match

struct InkPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct RecognizerFree {
    void operator()(Trov_recognizer_impl* r) const { trov_destroy(r); }
};
using Recognizer = std::unique_ptr<Trov_recognizer_impl, RecognizerFree>;

// A recognizer set up as the panel sets up its own, holding the prototypes of the text of a
// strokes file (damaged text loads what the engine can read of it). Never null: a recognizer that
// cannot be made throws std::bad_alloc.
Recognizer LoadRecognizer(std::string_view strokesText);

// The point as the engine receives it from the panel: each coordinate cut to signed 16 bits.
InkPoint AsPenDelivers(InkPoint p);

// The ink each recognizer is given for one pen stroke, in the zone's coordinates. A stroke that
// begins a character gives both recognizers its moves: its pen-down point is neither kept nor
// passed on, unless there are no moves (a tap), when it is the stroke's one point. One that
// continues a character gives both the character's ink so far again, then the set alone its
// pen-down point, then both its moves. `later` is the ink after the first stroke (the pen-down
// point and the moves), which the panel may read again on its own.
struct StrokeFeed {
    std::vector<InkPoint> set;
    std::vector<InkPoint> gestures;
    std::vector<InkPoint> later;
};
StrokeFeed FeedStroke(bool continues, std::span<const InkPoint> before, InkPoint penDown,
                      std::span<const InkPoint> moves);

// Feeds the points as one stroke and matches it: the candidates best first, at most
// CandidateCapacity of them (none when the recognizer has no prototype near enough).
std::vector<Match_record> MatchDrawing(Trov_recognizer_impl* recognizer,
                                       std::span<const InkPoint> points);

}  // namespace recognition
