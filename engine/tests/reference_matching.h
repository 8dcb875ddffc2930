// The scoring of a match written as plainly as it is defined, for the tests to hold the engine's
// fast path against: 32-bit profiles made afresh for every comparison, every prototype visited
// and every test made in its defined order, the list searched from its start for an entry of the
// same character.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "charset.h"
#include "stroke.h"

namespace trov::reference {

// The score of a prototype pair of which either side has no stroke.
inline constexpr int32_t no_stroke_score = 2147483647;

// Mean absolute difference of x[offset + k] and y[k] over the length of y, truncated; circular
// differences go the short way round the 256-step circle.
int32_t profile_distance(std::span<const int32_t> x, std::span<const int32_t> y, std::size_t offset,
                         bool circular);

int32_t stroke_distance(const Stroke& a, const Stroke& b);

// The query's first stroke against the prototype's first stroke, never below 0.
int32_t prototype_distance(const Character_prototype& query, const Character_prototype& prototype);

// The candidate list of query against prototypes, best first.
std::vector<Match_entry> find_matches(const std::vector<Character_prototype>& prototypes,
                                      const Character_prototype& query);

}  // namespace trov::reference
