#include "reference_matching.h"

#include <algorithm>
#include <cstdlib>

#include "profiles.h"

namespace trov::reference {

namespace {

// Components beyond 5 in magnitude scaled down to a largest component of 5, truncating toward
// zero, before the table is read.
int32_t scaled_direction(int64_t dx, int64_t dy) {
    const int64_t m = std::max(std::llabs(dx), std::llabs(dy));
    if (m > 5) {
        dx = dx * 5 / m;
        dy = dy * 5 / m;
    }
    return direction_code(dx, dy);
}

std::vector<int32_t> resample(const std::vector<int32_t>& values, bool circular) {
    const std::size_t count = values.size();
    std::vector<int32_t> out(25, 0);
    if (count == 0) {
        return out;
    }
    if (count <= 25) {
        for (std::size_t i = 0; i < 25; ++i) {
            out[i] = values[count * i / 25];
        }
        return out;
    }
    for (std::size_t i = 0; i < 25; ++i) {
        const std::size_t b = count * i / 25;
        const std::size_t c = count * (i + 1) / 25;
        int64_t m = 0;
        for (std::size_t k = b; k < c; ++k) {
            m = std::max<int64_t>(m, values[k]);
        }
        int64_t sum = 0;
        for (std::size_t k = b; k < c; ++k) {
            sum += values[k] + (circular && m - values[k] > 128 ? 256 : 0);
        }
        int64_t mean = sum / static_cast<int64_t>(c - b);
        if (circular && mean > 256) {
            mean %= 256;
        }
        out[i] = static_cast<int32_t>(mean);
    }
    return out;
}

std::vector<int32_t> direction_profile(const std::vector<Step>& steps) {
    const std::size_t n = steps.size();
    std::vector<int32_t> values;
    if (n <= 5) {
        int64_t x = 0, y = 0;
        for (const Step& s : steps) {
            x += s.dx;
            y += s.dy;
        }
        values.push_back(scaled_direction(x, y));
    } else {
        for (std::size_t start = 0; start < n - 5; start += 2) {
            int64_t x = 0, y = 0;
            for (std::size_t k = start; k < start + 5; ++k) {
                x += steps[k].dx;
                y += steps[k].dy;
            }
            values.push_back(scaled_direction(x, y));
        }
    }
    return resample(values, true);
}

std::vector<int32_t> centroid_direction_profile(const std::vector<Step>& steps) {
    if (steps.size() <= 3) {
        return resample({1}, true);
    }
    const Centroid c = centroid(steps);
    std::vector<int32_t> values;
    int64_t x = 0, y = 0;  // the point before each step
    for (const Step& s : steps) {
        values.push_back(scaled_direction(c.x - x, c.y - y));
        x += s.dx;
        y += s.dy;
    }
    return resample(values, true);
}

std::vector<int32_t> centroid_distance_profile(const std::vector<Step>& steps) {
    const Centroid c = centroid(steps);
    std::vector<int64_t> samples;
    int64_t x = 0, y = 0;  // advanced by the even-numbered steps only
    for (std::size_t j = 0; 2 * j < steps.size(); ++j) {
        samples.push_back((c.x - x) * (c.x - x) + (c.y - y) * (c.y - y));
        x += steps[2 * j].dx;
        y += steps[2 * j].dy;
    }
    std::vector<int32_t> values;
    if (!samples.empty()) {
        const int64_t lo = *std::min_element(samples.begin(), samples.end());
        const int64_t hi = std::max<int64_t>(0, *std::max_element(samples.begin(), samples.end()));
        const int64_t range = hi - lo == 0 ? 1 : hi - lo;
        for (const int64_t s : samples) {
            values.push_back(static_cast<int32_t>(static_cast<unsigned __int128>(s - lo) * 255 /
                                                  static_cast<unsigned __int128>(range)));
        }
    }
    return resample(values, false);
}

}  // namespace

int32_t profile_distance(std::span<const int32_t> x, std::span<const int32_t> y, std::size_t offset,
                         bool circular) {
    const std::size_t n = y.size();
    if (n == 0) {
        return 0;
    }
    uint32_t sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        int32_t d = std::abs(x[offset + k] - y[k]);
        if (circular && d > 128) {
            d = std::abs(d - 256);
        }
        sum += static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(sum / static_cast<uint32_t>(n));
}

int32_t stroke_distance(const Stroke& a, const Stroke& b) {
    constexpr int32_t rejected = 400000;
    const auto na = static_cast<uint64_t>(a.steps.size());
    const auto nb = static_cast<uint64_t>(b.steps.size());
    const uint64_t r = (std::max(na, nb) + 2) / (std::min(na, nb) + 2);
    if (r - 1 > 2) {
        return rejected;
    }
    const int64_t d0 = std::llabs(int64_t{a.first_y} - b.first_y);
    if (d0 > 18) {
        return rejected;
    }
    const int64_t d1 = std::llabs(int64_t{a.last_y} - b.last_y);
    if (d1 > 20) {
        return rejected;
    }
    // A's direction profile with its first value twice before it and its last value once after
    // it: offsets 0 to 3 read it shifted by -2 to +1 places.
    const std::vector<int32_t> a_directions = direction_profile(a.steps);
    std::vector<int32_t> padded{a_directions.front(), a_directions.front()};
    padded.insert(padded.end(), a_directions.begin(), a_directions.end());
    padded.push_back(a_directions.back());
    const std::vector<int32_t> b_directions = direction_profile(b.steps);
    int32_t f = rejected;
    for (std::size_t offset = 0; offset <= 3; ++offset) {
        f = std::min(f, profile_distance(padded, b_directions, offset, true));
    }
    if (f > 40) {
        return rejected;
    }
    const int32_t g = profile_distance(centroid_distance_profile(a.steps),
                                       centroid_distance_profile(b.steps), 0, false);
    if (g > 100) {
        return rejected;
    }
    const int32_t h = profile_distance(centroid_direction_profile(a.steps),
                                       centroid_direction_profile(b.steps), 0, true);
    if (h > 60) {
        return rejected;
    }
    const int64_t height_penalty =
        500 * (std::max<int64_t>(d1 - 5, 0) + 2 * std::max<int64_t>(d0 - 4, 0));
    const auto score = static_cast<uint32_t>((g + 60) * (h + 20) * (f + 1) + height_penalty);
    // Minus (r - 1) * -5000 converted to unsigned 32 bits, the negative value wrapping.
    const uint32_t length_term = 0u - 5000u * static_cast<uint32_t>(r - 1);
    return static_cast<int32_t>(score - length_term);
}

int32_t prototype_distance(const Character_prototype& query, const Character_prototype& prototype) {
    if (query.strokes.empty() || prototype.strokes.empty()) {
        return no_stroke_score;
    }
    return std::max(0, stroke_distance(query.strokes.front(), prototype.strokes.front()));
}

std::vector<Match_entry> find_matches(const std::vector<Character_prototype>& prototypes,
                                      const Character_prototype& query) {
    struct Entry {
        int32_t score;
        const Character_prototype* prototype;
    };
    std::vector<Entry> list;
    for (const Character_prototype& p : prototypes) {
        if ((p.flags & Character_prototype::disabled_flag) != 0 ||
            p.strokes.size() < query.strokes.size()) {
            continue;
        }
        int32_t s = prototype_distance(query, p);
        if (s > score_limit) {
            continue;
        }
        if (p.strokes.size() != query.strokes.size()) {
            s = std::min(3 * s, score_limit);
        }
        const auto same = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
            return e.prototype->symbol == p.symbol &&
                   e.prototype->strokes.size() == p.strokes.size();
        });
        if (same != list.end()) {
            same->score = std::min(same->score, s);
        } else {
            list.push_back({s, &p});
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.score < b.score; });
    std::vector<Match_entry> out;
    for (const Entry& e : list) {
        out.push_back({e.score, e.prototype->symbol});
    }
    return out;
}

}  // namespace trov::reference
