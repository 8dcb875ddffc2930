// Small character sets for the panel's tests: a few distinct pen shapes, taught to the engine and
// saved as the default strokes files of the five sets, so each test knows exactly which stroke
// the panel should recognise as what.
//
// A shape is the list of pen samples of one stroke in zone coordinates (the letters zone starts
// at x 0, the digits zone at x 102). Drawing a shape through the panel feeds the recognizer the
// same points, so its own prototype scores the engine's best score.
#pragma once

#include <platform/wintypes.h>

#include <filesystem>
#include <string>
#include <vector>

using Shape = std::vector<POINT>;

namespace shapes {
Shape Down();       // Latin "l", Russian "я", Number "1", Punct "!"
Shape Right();      // gesture "s" (space); Latin "e" only when written as a later stroke
Shape Left();       // gesture "b" (backspace)
Shape Up();         // gesture "l" (language)
Shape Hook();       // gesture "r" (Enter): down, then left
Shape RiseRight();  // gesture "p" (Punct for one character)
Shape FallRight();  // gesture "h" (case)
Shape Dash();       // gesture "," (a gesture code without an action): short, low
Shape Vee();        // Latin "v", Russian "ж"
Shape Zed();        // Latin "z"
Shape Seven();      // Number "7", Latin "ß" (a letter without a key)
Shape Cee();        // Latin "c", Punct "?"
// The ink of a two-stroke character as the recognizer sees it: the first stroke, then the
// second one's pen-down point and samples, as one stroke.
Shape Joined(const Shape& first, const Shape& second);
// A straight stroke sampled every 3 pixels.
Shape Segment(POINT from, POINT to);
}  // namespace shapes

// Latin "t": Down, then Right across its top.
Shape LatinTee();

// One prototype of a fixture set.
struct FixturePrototype {
    char16_t symbol;
    Shape stroke;
};

// The prototypes of one set, by file stem ("eng", "rus", "nums", "hard", "punct").
std::vector<FixturePrototype> FixtureSet(const std::string& stem);

// Writes "__trov_strokes_<stem>.txt" for all five sets into folder, each trained from
// FixtureSet(stem) with the engine; glyphs files are left out (the panel does not read them).
void WriteFixtureDefaults(const std::filesystem::path& folder);
// The strokes file text of a set made of the given prototypes.
std::string TrainStrokesText(const std::vector<FixturePrototype>& prototypes);

// What the engine itself makes of a stroke against a fixture set: its best candidate and score
// (0 and -1 when nothing matches). Tests use it to check that a stroke lies where they need it.
struct BestMatch {
    char16_t code;
    int32_t score;
};
BestMatch MatchAgainst(const std::string& stem, const Shape& stroke);
// The same against a set made of the given prototypes.
BestMatch MatchAgainst(const std::vector<FixturePrototype>& prototypes, const Shape& stroke);
