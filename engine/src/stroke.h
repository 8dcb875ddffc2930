// One pen trace: its first and last point and the chain of unit moves between them. Matching
// derives its shape profiles from the chain (profiles.h).
#pragma once

#include <cstdint>
#include <vector>

namespace trov {

// One move of the chain. Moves made from pen input are unit moves; a stroke read from a data
// file may hold any values.
struct Step {
    int8_t dx = 0;
    int8_t dy = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

// A chain that already holds more than this many steps takes no further points.
inline constexpr std::size_t step_limit = 500;
// No chain made from pen input grows beyond this many steps: a point whose gap would take it
// further is dropped whole, as a point at the step limit is. Real writing stays far below it (a
// gap across the whole 240 by 320 screen after step_limit steps makes 820 steps, at scale 1);
// without it, one point at a coordinate of two billion would fill two billion moves.
inline constexpr std::size_t step_cap = 4096;

struct Stroke {
    int32_t first_x = 0;
    int32_t first_y = 0;
    int32_t last_x = 0;  // (0, 0) also stands for "no point yet"
    int32_t last_y = 0;
    std::vector<Step> steps;

    // Clears the stroke and takes (x, y) as its first and last point.
    void start_at(int32_t x, int32_t y);
    // Takes a point at most one unit from the last point (or the first point).
    void add_point(int32_t x, int32_t y);
    // Takes any later point, filling the gap with unit moves; false (and nothing taken) once
    // the chain holds more than step_limit steps, or when the gap would take it beyond step_cap.
    bool draw_to(int32_t x, int32_t y);
    // At pen-up: a chain of fewer than three steps becomes the single step (1, 0).
    void close_stroke();
};

}  // namespace trov
