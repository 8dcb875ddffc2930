// A drawing written on the panel: its strokes one soon after the other, each fed to the
// recognizers as the panel's pen handling feeds it (FeedStroke) and decided by the panel's own
// stroke rules (panel/character_strokes.h). The replays of the panel's writing (the quality and
// accuracy benchmarks) write their drawings through this.
#pragma once

#include <array>
#include <vector>

#include "panel/character_strokes.h"
#include "recognition/panel_feed.h"

namespace recognition {

// The recognizers of the five sets, by CharsetId. A null one stands for a set the caller does
// not hold: it finds nothing.
using PanelSets = std::array<Trov_recognizer_impl*, 5>;

struct WrittenStroke {
    StrokeStart start;
    std::vector<Match_record> candidates;  // the set's, for the ink it was fed
    StrokeDecision decision;
};

struct WrittenDrawing {
    std::vector<WrittenStroke> strokes;
    // A backspace gesture still held after the last stroke: the ink timer sends it.
    bool backspaceAtEnd = false;
};

// Writes the strokes (zone coordinates, each beginning with its pen-down point) in one zone,
// each begun within the recognition delay of the one before, from `modes` and a new character.
// Returns what each stroke did; `modes` is left as the panel would leave them.
WrittenDrawing WriteDrawing(const PanelSets& sets, StrokeModes& modes, bool lettersZone,
                            const std::vector<std::vector<InkPoint>>& strokes);

}  // namespace recognition
