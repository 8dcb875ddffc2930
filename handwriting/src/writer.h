// Writing shapes as different people would: each drawing of a test base is one shape written
// once by a writer of its own, in the zone's pixels, with that writer's size, slant,
// proportions, place in the field, pen speed (and so sampling density) and unsteadiness.
#pragma once

#include <cstdint>
#include <vector>

#include "random.h"
#include "shape_set.h"

namespace handwriting {

struct PenPoint {
    int x = 0;
    int y = 0;
};
using PenStroke = std::vector<PenPoint>;  // the first point is the pen-down

// One written character: its symbol and one or two strokes, in zone pixels (x 0 to the zone's
// width less one, y 0 to 79).
struct Drawing {
    char16_t symbol = 0;
    std::vector<PenStroke> strokes;
};

// The shape written once by a writer drawn from random.
Drawing WriteShape(const ShapeSet& set, const Shape& shape, Random& random);

// perSymbol drawings of every symbol of the set, in the set's symbol order; the drawings of a
// symbol take its hands in turn, a hand of weight w w times a round, and drawing i of a symbol has
// a seed of its own made from seed, the symbol and i, so that adding a hand or a symbol leaves the
// other writers as they were.
std::vector<Drawing> WriteTestBase(const ShapeSet& set, int perSymbol, uint64_t seed);

}  // namespace handwriting
