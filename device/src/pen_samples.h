// The page's pen positions in the layer's units: a screen pixel for the event's position, and the
// high-resolution samples (four per pixel) that the panel reads with GetMouseMovePoints. The one
// conversion used both to inject the pen and to replay what the panel received.
#pragma once

#include <platform/wintypes.h>

#include <vector>

#include "pen_event.h"

namespace device {

POINT ScreenPoint(const PenSample& s);

// The move's samples times four; a move without samples has its position as its one sample.
std::vector<POINT> FineSamples(const PenEvent& e);

}  // namespace device
