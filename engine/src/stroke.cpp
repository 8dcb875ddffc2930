#include "stroke.h"

#include <algorithm>
#include <cstdlib>

namespace trov {

void Stroke::start_at(int32_t x, int32_t y) {
    *this = Stroke{};
    first_x = x;
    first_y = y;
    add_point(x, y);
}

void Stroke::add_point(int32_t x, int32_t y) {
    if (x == last_x && y == last_y) {
        return;
    }
    // A last point at (0, 0) reads as "no point yet", so the move from it is not recorded; the
    // components keep only the low 8 bits of each coordinate's difference.
    if (last_x != 0 || last_y != 0) {
        const auto low_byte_difference = [](int32_t to, int32_t from) {
            return static_cast<int8_t>(
                static_cast<uint8_t>(static_cast<uint8_t>(to) - static_cast<uint8_t>(from)));
        };
        steps.push_back(Step{low_byte_difference(x, last_x), low_byte_difference(y, last_y)});
    }
    last_x = x;
    last_y = y;
}

bool Stroke::draw_to(int32_t x, int32_t y) {
    // Checked once per call: a call made at the limit may still add a whole gap.
    if (steps.size() > step_limit) {
        return false;
    }
    // 64-bit so that coordinates far apart cannot overflow the difference.
    const int64_t dx = int64_t{x} - last_x;
    const int64_t dy = int64_t{y} - last_y;
    const int64_t ax = std::llabs(dx);
    const int64_t ay = std::llabs(dy);
    // The walk adds one step per unit of the larger distance (at most: a point back at (0, 0)
    // adds none).
    if (static_cast<uint64_t>(std::max(ax, ay)) > step_cap - steps.size()) {
        return false;
    }
    if (ax <= 1 && ay <= 1) {
        add_point(x, y);
        return true;
    }
    const int64_t sx = dx < 0 ? -1 : 1;
    const int64_t sy = dy < 0 ? -1 : 1;
    int64_t cx = last_x;
    int64_t cy = last_y;
    // The error term starts at the minor distance and is raised before its first comparison;
    // the comparisons are strict.
    if (ax < ay) {
        int64_t e = ax;
        do {
            e += ax;
            if (e > ay) {
                cx += sx;
                e -= ay;
            }
            cy += sy;
            add_point(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
        } while (cy != y);
    } else {
        int64_t e = ay;
        do {
            e += ay;
            cx += sx;
            if (e > ax) {
                cy += sy;
                e -= ax;
            }
            add_point(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
        } while (cx != x);
    }
    return true;
}

void Stroke::close_stroke() {
    // A tap or a tiny scribble always becomes the same one-move stroke.
    if (steps.size() < 3) {
        steps.assign(1, Step{1, 0});
    }
}

}  // namespace trov
