// Scoring a character set against a test base: the engine alone (top-1, top-3, no candidate)
// and what the panel does with each drawing, fed stroke by stroke with the gestures beside it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace handwriting {

// The symbol the panel's character limit left without a reading.
inline constexpr char16_t NoReading = 0;

struct SymbolScore {
    size_t drawings = 0;
    size_t top1 = 0;
    size_t noCandidate = 0;
    size_t typed = 0;  // the panel typed exactly the symbol
};

struct BaseScore {
    size_t drawings = 0;
    size_t top1 = 0;         // the engine's best candidate for the whole drawing is its symbol
    size_t top3 = 0;         // the symbol is among the first three candidates
    size_t noCandidate = 0;  // no candidate, or the best one above the panel's character limit
    size_t gesture = 0;      // a gesture took the drawing (see quality.cpp)
    size_t typed = 0;        // the panel typed exactly the symbol and changed no mode
    size_t typedMended = 0;  // the same, when a second stroke takes back only a typed character
    std::map<std::pair<char16_t, char16_t>, size_t> misreadings;  // (symbol, best) of wrong top-1
    std::map<char16_t, SymbolScore> symbols;
};

// Scores the drawings of a glyphs file against the set's strokes file, with the gesture set's
// strokes file beside it as the panel has it. `punctuation`: the set is the one-character
// punctuation set, for which the panel ignores gestures. Throws std::runtime_error (or
// charset_tool::FileError) for a file that cannot be read.
BaseScore ScoreBase(const std::string& setStrokes, const std::string& gestureStrokes,
                    const std::string& glyphs, bool punctuation);

}  // namespace handwriting
