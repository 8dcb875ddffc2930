// The scores of matching: dissimilarities of profiles, strokes and prototypes, lower is better.
#pragma once

#include <cstdint>
#include <span>

#include "charset.h"
#include "stroke.h"

namespace trov {

// The score of a stroke pair that fails one of the hard limits.
inline constexpr int32_t rejected_score = 400000;
// The score of a prototype pair of which either side has no stroke.
inline constexpr int32_t no_stroke_score = 2147483647;

// Mean absolute difference of x[offset + k] and y[k] over the length of y, truncated; circular
// differences go the short way round the 256-step circle.
// x must hold at least offset + y.size() values.
int32_t profile_distance(std::span<const int32_t> x, std::span<const int32_t> y, std::size_t offset,
                         bool circular);

// Scores the query stroke a against the prototype stroke b, computing both strokes' profiles
// when the length test lets them through.
int32_t stroke_distance(Stroke& a, Stroke& b);

// Scores the query's first stroke against the prototype's first stroke, never below 0.
int32_t prototype_distance(Character_prototype& query, Character_prototype& prototype);

}  // namespace trov
