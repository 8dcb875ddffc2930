// The distinct ways a symbol is written, from its samples: the guide card shows one picture per
// way rather than every sample.
//
// Two samples are written the same way when they have the same number of pen strokes and their
// strokes, taken in order and each resampled to the same number of points along its length, lie
// close together once both samples are scaled to the same size: the mean distance between
// corresponding points is below 0.15 of the sample's size (a hook's tail of two fifths of the
// stem's length, or a slant of a tenth, is still the same way). Corresponding points run from each
// stroke's start to its end, so the same shape drawn in the other direction, or its strokes in
// another order, is another way. Samples are taken in file order; each joins the first way whose
// first sample it is close to, or begins a new way, which that sample then stands for.
#pragma once

#include <vector>

#include "recognition/panel_feed.h"

namespace device {

using Stroke = std::vector<recognition::InkPoint>;
using Drawing = std::vector<Stroke>;  // one sample: its pen strokes in order

struct Way {
    size_t sample = 0;   // index of the sample that shows this way (its first)
    size_t samples = 0;  // how many samples are written this way
};

inline constexpr double kSameWayDistance = 0.15;

// The distance defined above; 1 or more for samples of different stroke counts or without points.
double WayDistance(const Drawing& a, const Drawing& b);

std::vector<Way> GroupIntoWays(const std::vector<Drawing>& samples);

}  // namespace device
