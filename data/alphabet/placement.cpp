#include "placement.h"

#include <cmath>

namespace sets {

PlacedStrokes Place(const Way& way, const Placement& p) {
    PlacedStrokes out;
    for (const Polyline& stroke : way.strokes) {
        std::vector<Point> placed;
        placed.reserve(stroke.size());
        for (Point q : stroke)
            placed.push_back({p.left + q.x * p.width + (0.5 - q.y) * p.height * p.slant,
                              p.top + q.y * p.height});
        out.push_back(std::move(placed));
    }
    return out;
}

Placement Centred(double top, double height, double width) {
    return {(FrameWidth - width) / 2.0, top, width, height};
}

std::vector<IntPoint> PenSamples(const std::vector<Point>& path, double spacing) {
    std::vector<IntPoint> out;
    auto emit = [&](Point p) {
        IntPoint q{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    };
    if (path.empty()) return out;
    emit(path.front());
    // Distance still to go along the path before the next sample.
    double toNext = spacing;
    for (size_t i = 1; i < path.size(); ++i) {
        Point a = path[i - 1], b = path[i];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        double done = 0;
        while (length - done >= toNext) {
            done += toNext;
            double t = done / length;
            emit({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            toNext = spacing;
        }
        toNext -= length - done;
    }
    emit(path.back());
    return out;
}

std::vector<IntPoint> GlyphEntries(const std::vector<std::vector<IntPoint>>& strokes) {
    std::vector<IntPoint> out;
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (i > 0) out.push_back(GlyphSeparatorMark);
        out.insert(out.end(), strokes[i].begin(), strokes[i].end());
    }
    return out;
}

}  // namespace sets
