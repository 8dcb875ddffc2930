// The panel's five recognizers, one per CharsetId, each kept in a CharsetRecognizer record with
// the candidates, scores and text of its last match.
//
// The records are process-wide: the first GetCharsetRecognizer call creates all five (library
// load makes it) and they live until the library is unloaded. The panel's pen handling and the
// editors drive them through the operations below, all on the panel window's thread. Engine and
// file failures are silent: a set whose strokes file cannot be read simply yields no candidates.
#pragma once

#include <platform/wintypes.h>
#include <trov_qt.h>

#include "settings/charsets.h"

inline constexpr int MaxCandidates = 30;
// "elapsed %f seconds\n" (at most 64 code units for any float) and 30 lines of
// "match %c, score %d\n" (at most 27 each), with room to spare and the terminating NUL.
inline constexpr int ResultTextCapacity = 1024;

struct CharsetRecognizer {
    Trov_recognizer_impl* Recognizer;
    WCHAR ResultText[ResultTextCapacity];  // NUL-terminated
    WCHAR Candidates[MaxCandidates + 1];   // NUL-terminated, best first
    int32_t Scores[MaxCandidates + 1];     // best first, then -1
    int32_t BeginId;
    // Whether a stroke was begun on Recognizer since it was created. A reload between a pen-down
    // and its pen-up leaves the fresh recognizer without one; its points are then not passed on
    // and its match reports no candidate (and StrokeLost), so the stroke sends nothing.
    bool StrokeBegun;
    bool StrokeLost;
};

// The record of id (0 to 4; null for any other id). With recreate, the engine recognizer is
// replaced by a fresh one without prototypes.
CharsetRecognizer* GetCharsetRecognizer(int32_t id, bool recreate);
// The working strokes file of a set (the fixed handheld path), or null for an unknown id.
LPCWSTR WorkingStrokesFile(int32_t id);

// Appends the prototypes stored in the file; nothing when it cannot be opened.
void LoadStrokesFile(CharsetRecognizer& r, LPCWSTR path);
// Writes the recognizer's prototypes to the file, replacing it.
void SaveStrokesFile(CharsetRecognizer& r, LPCWSTR path);

void BeginStroke(CharsetRecognizer& r);
// One point; each coordinate is cut to signed 16 bits first, as the pen delivers them.
void AddPoint(CharsetRecognizer& r, int32_t x, int32_t y);
// Ends the stroke and fills ResultText, Candidates and Scores from a match of up to 30 records.
void EndStrokeAndMatch(CharsetRecognizer& r);
// Teaches the strokes since the last BeginStroke as symbol; the engine's result code.
int32_t LearnSymbol(CharsetRecognizer& r, WCHAR symbol);

// First candidate of the last match, 0 when it found none.
inline WCHAR BestCandidate(const CharsetRecognizer& r) {
    return r.Candidates[0];
}
// Score of the first candidate, -1 when there was none.
inline int32_t BestScore(const CharsetRecognizer& r) {
    return r.Scores[0];
}
