#include "pen_timeline.h"

#include <algorithm>
#include <cmath>

namespace device {

uint64_t PenTimeline::Schedule(double page_ms, uint64_t now) {
    double due = double(now);
    if (started_) {
        // Time that runs backwards (another page's clock) counts as no gap.
        double gap = std::clamp(page_ms - last_page_ms_, 0.0, kLongestPauseMs);
        due = std::max(last_due_ms_ + gap, due);
    }
    started_ = true;
    last_page_ms_ = page_ms;
    last_due_ms_ = due;
    return uint64_t(std::floor(due));
}

}  // namespace device
