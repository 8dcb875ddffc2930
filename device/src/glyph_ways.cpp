#include "glyph_ways.h"

#include <algorithm>
#include <cmath>

namespace device {
namespace {

constexpr int kResampled = 16;

struct Vec {
    double x = 0, y = 0;
};

struct Frame {
    double left = 0, top = 0, size = 1;
};

// The square that holds the whole sample, so that its strokes keep their places and proportions.
Frame FrameOf(const Drawing& d) {
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Stroke& s : d)
        for (recognition::InkPoint p : s) {
            if (!any) minX = maxX = p.x, minY = maxY = p.y, any = true;
            minX = std::min<double>(minX, p.x), maxX = std::max<double>(maxX, p.x);
            minY = std::min<double>(minY, p.y), maxY = std::max<double>(maxY, p.y);
        }
    return Frame{minX, minY, std::max(1.0, std::max(maxX - minX, maxY - minY))};
}

// kResampled points evenly spaced along the stroke's length, in the frame's unit square.
std::vector<Vec> Resample(const Stroke& s, const Frame& f) {
    std::vector<Vec> in;
    for (recognition::InkPoint p : s)
        in.push_back({(p.x - f.left) / f.size, (p.y - f.top) / f.size});
    std::vector<double> along(in.size(), 0.0);
    for (size_t i = 1; i < in.size(); ++i)
        along[i] = along[i - 1] + std::hypot(in[i].x - in[i - 1].x, in[i].y - in[i - 1].y);
    std::vector<Vec> out;
    const double length = along.back();
    size_t j = 0;
    for (int k = 0; k < kResampled; ++k) {
        const double at = length * k / (kResampled - 1);
        while (j + 1 < in.size() && along[j + 1] < at) ++j;
        if (j + 1 >= in.size() || along[j + 1] <= along[j]) {
            out.push_back(in[j]);
            continue;
        }
        const double t = (at - along[j]) / (along[j + 1] - along[j]);
        out.push_back(
            {in[j].x + (in[j + 1].x - in[j].x) * t, in[j].y + (in[j + 1].y - in[j].y) * t});
    }
    return out;
}

bool HasPoints(const Drawing& d) {
    return !d.empty() &&
           std::all_of(d.begin(), d.end(), [](const Stroke& s) { return !s.empty(); });
}

}  // namespace

double WayDistance(const Drawing& a, const Drawing& b) {
    if (a.size() != b.size() || !HasPoints(a) || !HasPoints(b)) return 1.0;
    const Frame fa = FrameOf(a), fb = FrameOf(b);
    double sum = 0;
    for (size_t s = 0; s < a.size(); ++s) {
        const std::vector<Vec> pa = Resample(a[s], fa), pb = Resample(b[s], fb);
        for (int k = 0; k < kResampled; ++k)
            sum += std::hypot(pa[k].x - pb[k].x, pa[k].y - pb[k].y);
    }
    return sum / (double(a.size()) * kResampled);
}

std::vector<Way> GroupIntoWays(const std::vector<Drawing>& samples) {
    std::vector<Way> ways;
    for (size_t i = 0; i < samples.size(); ++i) {
        auto same = std::find_if(ways.begin(), ways.end(), [&](const Way& w) {
            return WayDistance(samples[w.sample], samples[i]) < kSameWayDistance;
        });
        if (same != ways.end())
            ++same->samples;
        else
            ways.push_back(Way{i, 1});
    }
    return ways;
}

}  // namespace device
