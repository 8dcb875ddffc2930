// Holds the engine's candidate list against the reference scoring's, for the randomized test and
// the fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charset.h"
#include "stroke.h"

namespace trov::cross_check {

struct Pen_point {
    int32_t x;
    int32_t y;
};

// Adds the prototypes of a data file's text to charset, as a load does.
void load_text(Charset& charset, const std::string& text);

// The stroke the recognizer makes of pen points (already transformed): the first starts it, the
// others are drawn to, and pen-up closes it.
Stroke stroke_from_points(const std::vector<Pen_point>& points);

// Matches query against charset with the engine and with the reference: empty when both lists
// hold the same characters with the same scores in the same order, else where they first differ.
std::string compare_matches(Charset& charset, const Stroke& query);

}  // namespace trov::cross_check
