// Scoring a character set against a test base: the engine alone (top-1, top-3, no candidate)
// and what the panel types for each drawing, fed stroke by stroke as its pen handling feeds the
// set and the gestures, and decided by the panel's own stroke decision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "recognition/panel_feed.h"

namespace handwriting {

// The symbol the panel's character limit left without a reading.
inline constexpr char16_t NoReading = 0;

// The recognizers of the five sets, indexed by CharsetId, loaded from one folder's strokes files
// (trov_strokes_STEM.txt or the default copies __trov_strokes_STEM.txt).
struct PanelRecognizers {
    recognition::Recognizer sets[5];
};
// Throws std::runtime_error when a set's strokes file is missing.
PanelRecognizers LoadPanelRecognizers(const std::string& folder);
// The strokes file of the set with that file stem ("eng", "rus", "nums", "hard", "punct").
std::string StrokesFile(const std::string& folder, const std::string& stem);

struct SymbolScore {
    size_t drawings = 0;
    size_t top1 = 0;
    size_t noCandidate = 0;
    size_t typed = 0;    // the panel typed exactly the symbol
    size_t gesture = 0;  // a gesture took the drawing
};

// What the panel did with one drawing written after one character already typed.
struct PanelOutcome {
    char16_t symbol = 0;     // the symbol it was written as
    size_t erased = 0;       // characters of the text before it that it took away
    std::u16string added;    // what it typed after that
    bool gesture = false;    // a gesture took the drawing
    bool modesKept = false;  // the panel's modes are as they were before it

    // The panel typed exactly the symbol and left its modes as they were.
    bool Typed() const { return erased == 0 && added == std::u16string(1, symbol) && modesKept; }
};

struct BaseScore {
    size_t drawings = 0;
    size_t top1 = 0;         // the engine's best candidate for the whole drawing is its symbol
    size_t top3 = 0;         // the symbol is among the first three candidates
    size_t noCandidate = 0;  // no candidate, or the best one above the panel's character limit
    size_t gesture = 0;      // a gesture took the drawing
    size_t typed = 0;        // the panel typed exactly the symbol and left its modes as they were
    // Punct only: each drawing written again in Latin just after the punctuation tap, its first
    // stroke begun within the delay, the taps spread over the letters zone (AfterTapPoints).
    size_t typedAfterTap = 0;   // the panel typed exactly the sign and returned to Latin
    size_t joinedAfterTap = 0;  // the tap and the sign's first stroke were read as one character
    std::map<std::pair<char16_t, char16_t>, size_t> misreadings;  // (symbol, best) of wrong top-1
    std::map<char16_t, SymbolScore> symbols;
    std::vector<PanelOutcome> outcomes;  // one per drawing, in the file's order
};

// Where the taps before the Punct drawings go down, one drawing after the other: high, middle and
// low, left, middle and right in the letters zone. Each tap moves a pixel before it lifts.
inline constexpr recognition::InkPoint AfterTapPoints[] = {
    {15, 8}, {50, 40}, {85, 72}, {50, 8}, {85, 40}, {15, 72}, {85, 8}, {15, 40}, {50, 72}};

// Scores the drawings of a glyphs file written for the set `charset` (a CharsetId; for Punct the
// drawings are written in the letters zone after the punctuation gesture, with Latin input).
// Throws charset_tool::FileError for a glyphs file that cannot be read.
BaseScore ScoreBase(const PanelRecognizers& recognizers, int32_t charset,
                    const std::string& glyphs);

}  // namespace handwriting
