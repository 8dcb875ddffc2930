// The shapes a test base is written from: for each symbol, the ways ("hands") in which people
// write it, each as at most two pen strokes in design units.
//
// Design units: x to the right, y upward, the baseline at y = 0. Letters have their body
// (x-height) up to `bodyTop`, ascenders and capitals up to about 100 and descenders down to
// about -50; digits and signs stand from 0 to about 100. A stroke keeps the writer's order and
// direction: its first point is where the pen goes down.
#pragma once

#include <string>
#include <vector>

namespace handwriting {

struct Point {
    double x = 0;
    double y = 0;
};

using Stroke = std::vector<Point>;  // densely sampled (about one design unit apart)

// A symbol of the panel is written with one or two strokes: a second stroke begun at once joins
// the first, a third would begin a new character.
inline constexpr size_t MaxStrokes = 2;

struct Shape {
    char16_t symbol = 0;
    std::string name;  // the hand, unique per symbol ("round, stem after")
    int weight = 1;    // how often writers use it, against the symbol's other hands
    std::vector<Stroke> strokes;
};

// The panel's writing zones, in client pixels: letters left, digits right.
enum class Zone { Letters, Digits };
inline constexpr int ZoneHeight = 80;
inline constexpr int LettersZoneWidth = 102;
inline constexpr int DigitsZoneWidth = 99;
inline int ZoneWidth(Zone zone) {
    return zone == Zone::Letters ? LettersZoneWidth : DigitsZoneWidth;
}

struct ShapeSet {
    Zone zone = Zone::Letters;
    double slant = 0;        // the writers' mean slant, degrees, leaning right when positive
    double bodyTop = 50;     // top of the letters' body (x-height) in design units
    std::u16string symbols;  // every symbol the set must cover, in the order written out
    std::vector<Shape> shapes;
};

}  // namespace handwriting
