// Recognizing the drawings of a glyphs file, each fed as the panel would feed it written on the
// device (panel_feed.h). Used by the character-set tool's recognize and confusion commands.
#pragma once

#include <vector>

#include "glyphs/glyph_set.h"
#include "recognition/panel_feed.h"

namespace recognition {

// The drawing's points as training presents them to the engine: glyphs-file coordinates (memory
// minus the frame corner), its pen strokes joined into one.
std::vector<InkPoint> GlyphDrawing(const GlyphEntry* glyph);

struct DrawingResult {
    WCHAR symbol = 0;                      // the drawing's symbol in the glyphs file
    std::vector<Match_record> candidates;  // best first, at most CandidateCapacity
    bool Correct() const { return !candidates.empty() && candidates[0].code == symbol; }
};

struct RecognitionReport {
    std::vector<DrawingResult> drawings;  // in the glyphs file's order
    size_t correct = 0;                   // drawings whose best candidate is their symbol
    size_t withoutCandidate = 0;
    double Accuracy() const {
        return drawings.empty() ? 0.0 : double(correct) / double(drawings.size());
    }
};

// Matches every drawing of set.Glyphs, in order, against the recognizer's prototypes.
RecognitionReport RecognizeDrawings(Trov_recognizer_impl* recognizer, const GlyphSet& set);

}  // namespace recognition
