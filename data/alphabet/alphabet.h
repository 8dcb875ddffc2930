// An alphabet source: the symbols of one character set and, for each symbol, the ways of writing
// it, each one or two pen strokes described as lines and arcs in a unit box.
//
// Source text, one statement per line, '#' starts a comment:
//
//   set Latin                      the set's name (once, before the ways)
//   symbols abcdefghijklmnopqrstuvwxyz
//                                  every symbol of the set (white space between them is ignored)
//   slant 20                       optional, once: the set is also written leaning right by this
//                                  many degrees (above 0, at most 45), as most hands lean
//   proportion fixed               optional, once: every way is placed at its own proportion
//                                  only (the gestures: straight lines told apart by their
//                                  lengths); without it, ways are also placed narrow and wide
//   a  m .80 .30  a .50 .55 .30 .28 -20 340  l .80 1   # bowl, then stem
//   i  m .50 .35  l .50 1  /  m .50 .10                 # stem, dot last
//
// A way line starts with its symbol (one character of the symbols list), followed by its strokes
// in drawing order, separated by '/'. A stroke is a chain of commands:
//   m x y                  where the pen goes down (only first; a stroke of 'm' alone is a tap)
//   l x y                  straight line to (x, y)
//   a cx cy rx ry from to  elliptical arc around (cx, cy) with radii rx, ry from angle `from` to
//                          angle `to`, in degrees: 0 points right, 90 down, so a growing angle
//                          turns clockwise on the screen; the pen moves in a straight line to
//                          the arc's start first when it is not there already
//   q x1 y1 x y            quadratic curve through control point (x1, y1) to (x, y)
// Coordinates are in the unit box: x from 0 (left) to 1 (right), y from 0 (top) to 1 (bottom),
// the box being the symbol's own cell as a person writes it in a one-character field.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sets {

struct Point {
    double x = 0;
    double y = 0;
};

// One pen stroke, already reduced to a polyline in the unit box (arcs and curves sampled finely
// enough that no two successive points lie more than a hundredth of the box apart). A tap holds
// one point.
using Polyline = std::vector<Point>;

struct Way {
    char16_t symbol = 0;
    std::vector<Polyline> strokes;  // one or two
    std::string note;               // the comment at the end of the line, without '#'
    int line = 0;                   // where the way stands in its source
};

struct Alphabet {
    std::string name;              // the `set` statement
    std::string stem;              // the source's file name without extension (eng, rus, ...)
    std::u16string symbols;        // in the order of the `symbols` statement
    double slantDegrees = 0;       // the `slant` statement; 0 without one
    bool fixedProportion = false;  // the `proportion fixed` statement
    std::vector<Way> ways;         // in source order
};

// Thrown for a source that cannot be used; what() is "FILE:LINE: reason".
class AlphabetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses source text; `file` names it in errors and gives the stem. Refuses an unknown symbol,
// more than two strokes, a point outside the unit box, a malformed command, a symbol listed twice
// or without any way, and more than MaxWaysPerSymbol ways of one symbol.
Alphabet ParseAlphabet(std::string_view text, const std::string& file);

// Reads and parses one source file.
Alphabet LoadAlphabet(const std::filesystem::path& file);

// The ways of writing `symbol`, in source order.
std::vector<const Way*> WaysOf(const Alphabet& alphabet, char16_t symbol);

// UTF-8 text of one UTF-16 code unit, for messages and tables.
std::string Utf8(char16_t symbol);

// The most samples the symbol editor lets a user give a symbol. A symbol's default glyphs may
// be more: its ways of writing need them, and a user deletes some before adding their own.
constexpr int MaxSamplesPerSymbol = 5;

// The most ways of writing one symbol: each way costs the matcher its glyphs at every stroke
// written, and a user who wants to draw their own has that many glyphs to delete first.
constexpr int MaxWaysPerSymbol = 8;

}  // namespace sets
