#include "profiles.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace trov {

namespace {

// First-octant directions, rows by |dy| and columns by |dx|, both 1..5. Two entries differ from
// the nearest integer of atan2 on purpose (|dy| 4, |dx| 3 and |dy| 5, |dx| 2); stored prototypes
// were scored with these values.
constexpr std::array<std::array<int32_t, 5>, 5> direction_table = {{
    {32, 19, 13, 10, 8},
    {45, 32, 24, 19, 16},
    {51, 40, 32, 26, 22},
    {54, 45, 37, 32, 27},
    {56, 49, 42, 37, 32},
}};

constexpr int64_t table_reach = 5;

struct Point64 {
    int64_t x = 0;
    int64_t y = 0;
};

}  // namespace

int32_t direction_code(int64_t dx, int64_t dy) {
    const int64_t m = std::max(std::llabs(dx), std::llabs(dy));
    if (m > table_reach) {
        dx = dx * table_reach / m;
        dy = dy * table_reach / m;
    }
    if (dx == 0) {
        return dy >= 0 ? 64 : 192;
    }
    if (dy == 0) {
        return dx > 0 ? 0 : 128;
    }
    const int32_t t = direction_table[std::llabs(dy) - 1][std::llabs(dx) - 1];
    if (dy > 0) {
        return dx > 0 ? t : 128 - t;
    }
    return dx > 0 ? 256 - t : 128 + t;
}

Centroid centroid(const std::vector<Step>& steps) {
    if (steps.empty()) {
        return {};
    }
    Point64 p;
    Point64 sum;
    for (const Step& s : steps) {
        p.x += s.dx;
        p.y += s.dy;
        sum.x += p.x;
        sum.y += p.y;
    }
    const auto n = static_cast<int64_t>(steps.size());
    return {sum.x / n, sum.y / n};
}

std::vector<int32_t> resample_profile(const std::vector<int32_t>& values, bool circular) {
    const std::size_t count = values.size();
    std::vector<int32_t> out(profile_length, 0);
    if (count == 0) {
        return out;  // nothing to stretch: a flat profile
    }
    if (count <= profile_length) {
        for (std::size_t i = 0; i < profile_length; ++i) {
            out[i] = values[count * i / profile_length];
        }
        return out;
    }
    for (std::size_t i = 0; i < profile_length; ++i) {
        const std::size_t b = count * i / profile_length;
        const std::size_t c = count * (i + 1) / profile_length;
        const auto bin_size = static_cast<int64_t>(c - b);
        int64_t sum = 0;
        if (circular) {
            // Values more than half a turn below the bin's largest are counted a turn higher,
            // so that 250 and 2 average near 0 rather than near 128.
            int64_t m = 0;
            for (std::size_t k = b; k < c; ++k) {
                m = std::max<int64_t>(m, values[k]);
            }
            for (std::size_t k = b; k < c; ++k) {
                sum += values[k] + (m - values[k] > 128 ? 256 : 0);
            }
            int64_t mean = sum / bin_size;
            if (mean > 256) {
                mean %= 256;
            }
            out[i] = static_cast<int32_t>(mean);
        } else {
            for (std::size_t k = b; k < c; ++k) {
                sum += values[k];
            }
            out[i] = static_cast<int32_t>(sum / bin_size);
        }
    }
    return out;
}

std::vector<int32_t> make_direction_profile(const std::vector<Step>& steps) {
    constexpr std::size_t window = 5;
    const std::size_t n = steps.size();
    std::vector<int32_t> values;
    if (n <= window) {
        Point64 sum;
        for (const Step& s : steps) {
            sum.x += s.dx;
            sum.y += s.dy;
        }
        values.push_back(direction_code(sum.x, sum.y));
    } else {
        // Windows start at every second step while the start lies before n - 5, so the last
        // one or two steps never fall into a window.
        values.reserve((n - 4) / 2);
        for (std::size_t start = 0; start < n - window; start += 2) {
            Point64 sum;
            for (std::size_t k = start; k < start + window; ++k) {
                sum.x += steps[k].dx;
                sum.y += steps[k].dy;
            }
            values.push_back(direction_code(sum.x, sum.y));
        }
    }
    return resample_profile(values, true);
}

std::vector<int32_t> make_centroid_direction_profile(const std::vector<Step>& steps) {
    const std::size_t n = steps.size();
    if (n <= 3) {
        return resample_profile({1}, true);
    }
    const Centroid c = centroid(steps);
    std::vector<int32_t> values;
    values.reserve(n);
    Point64 p;  // the point before step i
    for (const Step& s : steps) {
        int64_t vx = c.x - p.x;
        int64_t vy = c.y - p.y;
        const int64_t m = std::max(std::llabs(vx), std::llabs(vy));
        if (m > table_reach) {
            vx = vx * table_reach / m;
            vy = vy * table_reach / m;
        }
        values.push_back(direction_code(vx, vy));
        p.x += s.dx;
        p.y += s.dy;
    }
    return resample_profile(values, true);
}

std::vector<int32_t> make_centroid_distance_profile(const std::vector<Step>& steps) {
    const std::size_t n = steps.size();
    const Centroid c = centroid(steps);
    std::vector<int64_t> samples;
    samples.reserve((n + 1) / 2);
    // The sample position advances by the even-numbered steps only, so it covers about the
    // first half of the path; the centroid is still taken over all points.
    Point64 q;
    for (std::size_t j = 0; 2 * j < n; ++j) {
        const int64_t ex = c.x - q.x;
        const int64_t ey = c.y - q.y;
        samples.push_back(ex * ex + ey * ey);
        q.x += steps[2 * j].dx;
        q.y += steps[2 * j].dy;
    }
    std::vector<int32_t> values;
    if (!samples.empty()) {
        const int64_t lo = *std::min_element(samples.begin(), samples.end());
        const int64_t hi = std::max<int64_t>(0, *std::max_element(samples.begin(), samples.end()));
        const int64_t range = hi - lo == 0 ? 1 : hi - lo;
        values.reserve(samples.size());
        for (const int64_t s : samples) {
            // 128-bit product: the squared distances of a stroke read from a file can be large.
            const auto scaled = static_cast<unsigned __int128>(s - lo) * 255 /
                                static_cast<unsigned __int128>(range);
            values.push_back(static_cast<int32_t>(scaled));
        }
    }
    return resample_profile(values, false);
}

}  // namespace trov
