// When each pen event happens on the device: the gaps the page's timestamps show between events,
// kept on the device's clock. An event never happens before the device has it, so a batch that
// arrives late is delayed as a whole with its gaps kept; and never sooner after the event before
// than the page saw, so gaps are never compressed. A pause longer than kLongestPauseMs is kept at
// that length: by then every timer the panel runs has expired, and a page with another time
// origin (a reload, a second page) cannot move the clock far ahead.
#pragma once

#include <cstdint>

namespace device {

class PenTimeline {
  public:
    // The device time (ms) at which the event the page stamped `page_ms` happens, given that the
    // device's clock reads `now` and the events come in the order the page sent them.
    uint64_t Schedule(double page_ms, uint64_t now);

    static constexpr double kLongestPauseMs = 2000;

  private:
    bool started_ = false;
    double last_page_ms_ = 0;
    double last_due_ms_ = 0;
};

}  // namespace device
