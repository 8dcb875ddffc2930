// A pen event as the browser page reports it, in screen pixels of the device.
#pragma once

#include <vector>

namespace device {

enum class PenAction { Down, Move, Up };

struct PenSample {
    double x = 0;
    double y = 0;
};

struct PenEvent {
    PenAction action = PenAction::Move;
    double time_ms = 0;              // the page's timestamp; only differences are used
    PenSample position;              // where the event happened
    std::vector<PenSample> samples;  // the coalesced samples since the previous event, oldest first
};

}  // namespace device
