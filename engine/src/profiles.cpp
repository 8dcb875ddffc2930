#include "profiles.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "exact_division.h"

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

constexpr int32_t table_reach = 5;

struct Point64 {
    int64_t x = 0;
    int64_t y = 0;
};

// a * 5 / m truncated, for 0 <= a <= m: the number of j in 1..5 with j * m <= 5 * a. Matching
// computes a direction for every point of the query, and this is several times cheaper than a
// division.
int64_t share_of_reach(int64_t a, int64_t m) {
    const int64_t t = table_reach * a;
    return int64_t{t >= m} + int64_t{t >= 2 * m} + int64_t{t >= 3 * m} + int64_t{t >= 4 * m} +
           int64_t{a >= m};
}

// The table's direction for components within table_reach.
constexpr int32_t direction_within_reach(int32_t dx, int32_t dy) {
    if (dx == 0) {
        return dy >= 0 ? 64 : 192;
    }
    if (dy == 0) {
        return dx > 0 ? 0 : 128;
    }
    const int32_t t = direction_table[(dy < 0 ? -dy : dy) - 1][(dx < 0 ? -dx : dx) - 1];
    if (dy > 0) {
        return dx > 0 ? t : 128 - t;
    }
    return dx > 0 ? 256 - t : 128 + t;
}

// Every direction within reach, by dy + 5 and dx + 5: one load for each of the query's points.
constexpr int32_t table_width = 2 * table_reach + 1;
constexpr auto directions_within_reach = [] {
    std::array<std::array<int32_t, table_width>, table_width> codes{};
    for (int32_t dy = -table_reach; dy <= table_reach; ++dy) {
        for (int32_t dx = -table_reach; dx <= table_reach; ++dx) {
            codes[dy + table_reach][dx + table_reach] = direction_within_reach(dx, dy);
        }
    }
    return codes;
}();

// sum / count, by multiplication when the sum fits 32 bits (always, for the values profiles are
// made of): the division of each bin is a good part of a profile's cost.
int64_t divided(int64_t sum, const Exact_divisor& count) {
    if (sum >= 0 && sum <= std::numeric_limits<uint32_t>::max()) {
        return count.divide(static_cast<uint32_t>(sum));
    }
    return sum / static_cast<int64_t>(count.divisor());
}

// Circular bins: values more than half a turn below the bin's largest are counted a turn higher,
// so that 250 and 2 average near 0 rather than near 128.
// A value is counted higher only when the bin spans more than half a turn, which a bin of pen
// writing seldom does; the plain sum, the largest and the smallest are found in one pass.
int32_t circular_mean(std::span<const int32_t> bin, const Exact_divisor& size) {
    int64_t m = 0;
    int64_t least = std::numeric_limits<int32_t>::max();
    int64_t sum = 0;
    for (const int32_t v : bin) {
        m = std::max<int64_t>(m, v);
        least = std::min<int64_t>(least, v);
        sum += v;
    }
    if (m - least > 128) {
        for (const int32_t v : bin) {
            sum += m - v > 128 ? 256 : 0;
        }
    }
    int64_t mean = divided(sum, size);
    if (mean > 256) {
        mean %= 256;
    }
    return static_cast<int32_t>(mean);
}

int32_t mean(std::span<const int32_t> bin, const Exact_divisor& size) {
    int64_t sum = 0;
    for (const int32_t v : bin) {
        sum += v;
    }
    return static_cast<int32_t>(divided(sum, size));
}

// direction_code, inline for the direction profile, which takes one for every second step.
inline int32_t code_of(int64_t dx, int64_t dy) {
    const int64_t ax = std::llabs(dx);
    const int64_t ay = std::llabs(dy);
    if (ax > table_reach || ay > table_reach) {
        // Scaled to a largest component of 5: the larger becomes 5, the smaller its share of 5.
        if (ax >= ay) {
            const int64_t share = share_of_reach(ay, ax);
            dx = dx < 0 ? -table_reach : table_reach;
            dy = dy < 0 ? -share : share;
        } else {
            const int64_t share = share_of_reach(ax, ay);
            dx = dx < 0 ? -share : share;
            dy = dy < 0 ? -table_reach : table_reach;
        }
    }
    return directions_within_reach[dy + table_reach][dx + table_reach];
}

}  // namespace

int32_t direction_code(int64_t dx, int64_t dy) {
    return code_of(dx, dy);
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

namespace {

// Bin i holds the values from count * i / profile_length up to count * (i + 1) / profile_length:
// count / profile_length of them, and one more where the remainders of count * i carry past a
// multiple of profile_length.
template <bool circular>
void resample_bins(std::span<const int32_t> values, Profile& out) {
    const std::size_t count = values.size();
    const std::size_t fewer = count / profile_length;
    const std::size_t surplus = count % profile_length;
    const Exact_divisor fewer_size(fewer);
    const Exact_divisor more_size(fewer + 1);
    const int32_t* bin = values.data();
    std::size_t remainder = 0;
    for (std::size_t i = 0; i < profile_length; ++i) {
        remainder += surplus;
        const bool more = remainder >= profile_length;
        remainder -= more ? profile_length : 0;
        const std::span<const int32_t> values_of_bin(bin, fewer + more);
        const Exact_divisor& size = more ? more_size : fewer_size;
        out[i] = circular ? circular_mean(values_of_bin, size) : mean(values_of_bin, size);
        bin += values_of_bin.size();
    }
}

}  // namespace

Profile resample_profile(std::span<const int32_t> values, bool circular) {
    const std::size_t count = values.size();
    if (count == 0) {
        return Profile{};  // nothing to stretch: a flat profile
    }
    Profile out;
    if (count <= profile_length) {
        for (std::size_t i = 0; i < profile_length; ++i) {
            out[i] = values[count * i / profile_length];
        }
        return out;
    }
    if (circular) {
        resample_bins<true>(values, out);
    } else {
        resample_bins<false>(values, out);
    }
    return out;
}

namespace {

// The makers fill values, a buffer the three share, then resample it.
Profile direction_profile(const std::vector<Step>& steps, std::vector<int32_t>& values) {
    constexpr std::size_t window = 5;
    const std::size_t n = steps.size();
    values.clear();
    if (n <= window) {
        Point64 sum;
        for (const Step& s : steps) {
            sum.x += s.dx;
            sum.y += s.dy;
        }
        values.push_back(direction_code(sum.x, sum.y));
    } else {
        // Windows start at every second step while the start lies before n - 5, so the last
        // one or two steps never fall into a window. Each window's sum is the one before less
        // its first two steps and plus the next two.
        Point64 sum;
        for (std::size_t k = 0; k < window; ++k) {
            sum.x += steps[k].dx;
            sum.y += steps[k].dy;
        }
        values.resize((n - window + 1) / 2);  // the starts 0, 2, ... below n - 5
        values[0] = code_of(sum.x, sum.y);
        for (std::size_t w = 1; w < values.size(); ++w) {
            const std::size_t start = 2 * w;
            sum.x += steps[start + 3].dx + steps[start + 4].dx - steps[start - 2].dx -
                     steps[start - 1].dx;
            sum.y += steps[start + 3].dy + steps[start + 4].dy - steps[start - 2].dy -
                     steps[start - 1].dy;
            values[w] = code_of(sum.x, sum.y);
        }
    }
    return resample_profile(values, true);
}

// Up to this many steps every point and the centroid lie within 2^27 of the first point, so the
// vectors to the centroid and five times their components fit in 32 bits.
constexpr std::size_t narrow_chain_limit = std::size_t{1} << 20;

Profile centroid_direction_profile(const std::vector<Step>& steps, Centroid c,
                                   std::vector<int32_t>& values, std::vector<int32_t>& second) {
    values.clear();
    const std::size_t n = steps.size();
    if (n <= 3) {
        values.push_back(1);
        return resample_profile(values, true);
    }
    values.resize(n);
    if (n > narrow_chain_limit) {
        Point64 p;  // the point before step i
        for (std::size_t i = 0; i < n; ++i) {
            values[i] = direction_code(c.x - p.x, c.y - p.y);
            p.x += steps[i].dx;
            p.y += steps[i].dy;
        }
        return resample_profile(values, true);
    }
    // direction_code in 32 bits, in three passes so that the middle one, the scaling, runs on
    // vectors: the vectors to the centroid, their place in the table, the table's values.
    second.resize(n);
    int32_t* vy = second.data();
    int32_t* vx = values.data();
    int32_t px = 0, py = 0;  // the point before step i
    const auto cx = static_cast<int32_t>(c.x);
    const auto cy = static_cast<int32_t>(c.y);
    for (std::size_t i = 0; i < n; ++i) {
        vx[i] = cx - px;
        vy[i] = cy - py;
        px += steps[i].dx;
        py += steps[i].dy;
    }
    constexpr int32_t reach = table_reach;
    for (std::size_t i = 0; i < n; ++i) {
        const int32_t x = vx[i];
        const int32_t y = vy[i];
        const int32_t ax = x < 0 ? -x : x;
        const int32_t ay = y < 0 ? -y : y;
        const int32_t m = ax > ay ? ax : ay;
        const int32_t minor = ax > ay ? ay : ax;
        // The smaller component's share of 5 (see share_of_reach), the larger's being 5.
        const int32_t t = reach * minor;
        const int32_t share = int32_t{t >= m} + int32_t{t >= 2 * m} + int32_t{t >= 3 * m} +
                              int32_t{t >= 4 * m} + int32_t{minor >= m};
        const bool scaled = m > reach;
        const int32_t sx = scaled ? (ax >= ay ? reach : share) : ax;
        const int32_t sy = scaled ? (ax >= ay ? share : reach) : ay;
        vx[i] = ((y < 0 ? -sy : sy) + reach) * (2 * reach + 1) + (x < 0 ? -sx : sx) + reach;
    }
    const int32_t* codes = &directions_within_reach[0][0];
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = codes[vx[i]];
    }
    return resample_profile(values, true);
}

// d * 255 / range for d <= range, truncated, in the narrowest arithmetic that holds the product:
// pen strokes need only 32 bits (and are divided by multiplication), while the squared distances
// of a stroke read from a file can be large enough to need 128.
uint64_t scaled_to_255(uint64_t d, const Exact_divisor& divisor) {
    const uint64_t range = divisor.divisor();
    if (range <= std::numeric_limits<uint32_t>::max() / 255) {
        return divisor.divide(static_cast<uint32_t>(d) * 255u);
    }
    if (range <= std::numeric_limits<uint64_t>::max() / 255) {
        return d * 255 / range;
    }
    return static_cast<uint64_t>(static_cast<unsigned __int128>(d) * 255 /
                                 static_cast<unsigned __int128>(range));
}

// The samples are the squared distances from the centroid of points whose position advances by
// the even-numbered steps only, so they cover about the first half of the path; the centroid is
// still taken over all points. Calls sample(distance) for each, in order.
template <class Sample>
void for_each_centroid_distance(const std::vector<Step>& steps, Centroid c, Sample&& sample) {
    Point64 q;
    for (std::size_t j = 0; 2 * j < steps.size(); ++j) {
        const int64_t ex = c.x - q.x;
        const int64_t ey = c.y - q.y;
        sample(ex * ex + ey * ey);
        q.x += steps[2 * j].dx;
        q.y += steps[2 * j].dy;
    }
}

Profile centroid_distance_profile(const std::vector<Step>& steps, Centroid c,
                                  std::vector<int32_t>& values) {
    values.clear();
    if (!steps.empty()) {
        int64_t lo = std::numeric_limits<int64_t>::max();
        int64_t hi = 0;  // the larger of 0 and the largest sample
        for_each_centroid_distance(steps, c, [&](int64_t s) {
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        });
        const Exact_divisor range(static_cast<uint64_t>(hi - lo == 0 ? 1 : hi - lo));
        values.resize((steps.size() + 1) / 2);  // one sample for each even-numbered step
        int32_t* value = values.data();
        for_each_centroid_distance(steps, c, [&](int64_t s) {
            *value++ = static_cast<int32_t>(scaled_to_255(static_cast<uint64_t>(s - lo), range));
        });
    }
    return resample_profile(values, false);
}

}  // namespace

Profile make_direction_profile(const std::vector<Step>& steps) {
    std::vector<int32_t> values;
    return direction_profile(steps, values);
}

Profile make_centroid_direction_profile(const std::vector<Step>& steps) {
    Profile_buffers buffers;
    return centroid_direction_profile(steps, centroid(steps), buffers.values, buffers.second);
}

Profile make_centroid_distance_profile(const std::vector<Step>& steps) {
    std::vector<int32_t> values;
    return centroid_distance_profile(steps, centroid(steps), values);
}

Profiles make_profiles(const std::vector<Step>& steps, Profile_buffers& buffers) {
    const Centroid c = centroid(steps);
    Profiles out;
    out.direction = direction_profile(steps, buffers.values);
    out.centroid_direction = centroid_direction_profile(steps, c, buffers.values, buffers.second);
    out.centroid_distance = centroid_distance_profile(steps, c, buffers.values);
    return out;
}

Packed_profile pack_profile(std::span<const int32_t, profile_length> values) {
    Packed_profile out{};
    for (std::size_t i = 0; i < profile_length; ++i) {
        out[i] = static_cast<uint8_t>(values[i]);
    }
    return out;
}

Packed_profiles make_packed_profiles(const std::vector<Step>& steps, Profile_buffers& buffers) {
    const Profiles p = make_profiles(steps, buffers);
    return {pack_profile(p.centroid_direction), pack_profile(p.centroid_distance),
            pack_profile(p.direction)};
}

}  // namespace trov
