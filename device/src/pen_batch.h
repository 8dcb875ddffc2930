// Parsing of the page's pen input: one JSON document per request,
//   {"events": [{"type": "down"|"move"|"up", "t": ms, "x": px, "y": px,
//                "samples": [[x, y], ...]}, ...]}
// Every field is checked; a batch is taken whole or refused whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pen_event.h"

namespace device {

struct PenBatchLimits {
    size_t max_events = 256;
    size_t max_samples_per_event = 64;
    int screen_width = 240;
    int screen_height = 320;
};

struct PenBatchResult {
    std::vector<PenEvent> events;
    std::string error;  // empty when the batch was accepted
};

PenBatchResult ParsePenBatch(std::string_view body, const PenBatchLimits& limits = {});

}  // namespace device
