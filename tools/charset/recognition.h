// Recognizing the drawings of a glyphs file with a strokes file, as the panel would recognize
// them written on the device. Shared by the recognize command and the reports built on it.
#pragma once

#include <trov_qt.h>

#include <string>
#include <vector>

#include "glyphs/glyph_set.h"

namespace charset_tool {

inline constexpr int CandidateCapacity = 30;  // room the panel gives a match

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

// Loads a recognizer from the strokes file (a host path; FileError when unreadable) and, for each
// drawing of set in order, draws it as one stroke in glyphs-file coordinates, one point per
// trov_pen_move, and matches it.
RecognitionReport RecognizeDrawings(const std::string& strokesPath, const GlyphSet& set);

}  // namespace charset_tool
