#include "pen_samples.h"

#include <cmath>

namespace device {

POINT ScreenPoint(const PenSample& s) {
    return POINT{LONG(std::floor(s.x)), LONG(std::floor(s.y))};
}

std::vector<POINT> FineSamples(const PenEvent& e) {
    std::vector<POINT> fine;
    fine.reserve(e.samples.size() + 1);
    for (const PenSample& s : e.samples)
        fine.push_back(POINT{LONG(std::floor(s.x * 4)), LONG(std::floor(s.y * 4))});
    if (fine.empty())
        fine.push_back(
            POINT{LONG(std::floor(e.position.x * 4)), LONG(std::floor(e.position.y * 4))});
    return fine;
}

}  // namespace device
